// What only a dictionary on a server meets. Runs beside scripts/with-postgres.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "dm/open.h"
#include "dm/predefined.h"
#include "dying.h"
#include "server.h"
#include "told.h"

int messages_sent = 0;
std::string last_limit;

const char ROW_REFUSALS[] =
    "CREATE SEQUENCE refusals MINVALUE -1000 START 1;"
    "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    " IF nextval('refusals') = 0 THEN RAISE 'refused'; END IF;"
    " RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END; END $$;"
    "DO $$ DECLARE t TEXT; BEGIN FOREACH t IN ARRAY ARRAY['dd_databases', 'dd_fields',"
    " 'dd_classes', 'dd_tables', 'dd_journal', 'dd_journal_changes'] LOOP"
    " EXECUTE format('CREATE TRIGGER refuse BEFORE INSERT OR UPDATE OR DELETE ON %s"
    "  FOR EACH ROW EXECUTE FUNCTION refuse()', t);"
    " EXECUTE format('CREATE CONSTRAINT TRIGGER refuse_commit AFTER INSERT OR UPDATE OR DELETE"
    "  ON %s DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse()', t);"
    " END LOOP; END $$";

static int messages_to_cut = 0, cut_line = -1;
static bool is_delivered = false, is_deadly = false;

void cut_line_at(int message, bool delivered) {
  messages_to_cut = message;
  is_delivered = delivered;
}

void die_at(int message, bool delivered) {
  cut_line_at(message, delivered);
  is_deadly = true;
}

bool mend_line() {
  const bool is_cut = messages_to_cut <= 0;
  messages_to_cut = 0;
  cut_line = -1;
  return is_cut;
}

extern "C" ssize_t send(int fd, const void* bytes, size_t size, int flags) {
  ++messages_sent;
  const std::string message(static_cast<const char*>(bytes), size);
  if (message.find("'lock_timeout'") != message.npos) last_limit = message;
  if (--messages_to_cut != 0) return sendto(fd, bytes, size, flags, nullptr, 0);
  pollfd answer = {cut_line = fd, POLLIN, 0};
  const bool arrives = is_delivered && sendto(fd, bytes, size, flags, nullptr, 0) > 0;
  if (is_deadly) raise(SIGKILL);
  if (arrives) poll(&answer, 1, 1000);
  shutdown(fd, SHUT_RDWR);
  return static_cast<ssize_t>(size);
}

extern "C" ssize_t recv(int fd, void* bytes, size_t size, int flags) {
  return fd == cut_line ? 0 : recvfrom(fd, bytes, size, flags, nullptr, nullptr);
}

void on_a_server::wait_until(const std::string& condition) const {
  for (int tries = 0; query("SELECT " + condition) != "t\n"; ++tries) {
    ASSERT_LT(tries, 100) << condition;
    usleep(20000);
  }
}

void on_a_server::expect_logged(const std::string& component, const std::string& words) const {
  EXPECT_NE(log(component).find(words), std::string::npos) << words << "\n" << log(component);
}

TEST_F(on_a_server, that_cannot_be_used_is_named_without_a_password) {
  const struct {
    std::string where;
    const char *result, *sentence;
  } rows[] = {
      {"postgresql://u:secret@127.0.0.1:1/dd", "NOT_CONNECTED", "'dd at 127.0.0.1:1 as u'"},
      {"postgres://u:se/secret@127.0.0.1/dd", "BAD_CONF", "are written %2F, %3F and %40"},
      {"postgres://u:se@secret@127.0.0.1/dd", "BAD_CONF", "are written %2F, %3F and %40"},
      {"postgres://u@127.0.0.1:secret/dd", "BAD_CONF", "its port is no number"},
      {"dbname=dd password=se secret", "BAD_CONF", "neither a URL nor a string"},
      {"dbname=postgresql://u:secret@127.0.0.1:1/dd", "BAD_CONF", "looks like one with a password"},
      {"host=127.0.0.1;password=secret port=1", "BAD_CONF", "looks like one with a password"},
      {"Postgresql://u:secret@h/dd?sslmode=allow", "BAD_CONF", "neither a URL nor a string"},
      {"user=needs_password password=secret", "NOT_CONNECTED", "password authentication failed"},
      {"user=needs_password password=authentication", "NOT_CONNECTED", "password *** failed"},
      {"options='-c search_path=none'", "NOT_FOUND", "make it with 'tav_dict init'"},
  };
  query(
      "DO 'BEGIN CREATE ROLE needs_password LOGIN PASSWORD ''other'';"
      " EXCEPTION WHEN duplicate_object THEN NULL; END'");
  for (const auto& row : rows) {
    dm::settings wrong = settings;
    wrong.dictionary = row.where;
    EXPECT_EQ(client(wrong).opened, row.result) << row.where;
    EXPECT_NE(log("cm").find(row.sentence), std::string::npos) << row.where << log("cm");
  }
  query("UPDATE dd_schema SET version = 7");
  dm::problem why;
  EXPECT_EQ(dm::open_dictionary(settings, {}, why), nullptr);
  EXPECT_TRUE(why.code == TAV_ERR_STORAGE && why.is_damage);
  EXPECT_NE(why.sentence.find("has schema version 7"), std::string::npos) << why.sentence;
  EXPECT_EQ((log("cm") + log("dm")).find("secret"), std::string::npos);
}

// The SQL of the page on sharing makes the database and its roles, and then says who may write
// what.
TEST_F(on_a_server, roles_of_the_page_may_do_what_it_says) {
  const auto run_block = [](int number, const char* options) {
    output_of("awk '/^```/ { ++n } !/^```/ && n == " + std::to_string(2 * number - 1) +
              "' " TAV_SHARING " | psql -qX -v ON_ERROR_STOP=1" + options);
  };
  const auto as = [this](const std::string& role) {
    settings.dictionary = "dbname=dictionary user=" + role;
    return settings;
  };
  const auto add_database = [](const dm::settings& role) {
    dm::problem why;
    const dm::store_owner store = dm::open_dictionary(role, {}, why);
    const bool is_added = store != nullptr && store->calls->begin(store.get(), true, why) &&
                          dm::make_database(*store, 2, why) &&
                          store->calls->commit(store.get(), why);
    return is_added ? "added" : why.sentence;
  };
  run_block(1, "");
  dm::problem why;
  EXPECT_FALSE(make(as("dictionary_deployer"), why));
  EXPECT_EQ(why.code, TAV_ERR_WRITE_REFUSED) << why.sentence;
  EXPECT_TRUE(make(as("dictionary_owner"), why)) << why.sentence;
  run_block(2, " -U dictionary_owner -d dictionary");
  {
    client deployer(as("dictionary_deployer"));
    EXPECT_EQ(deployer.set_fields("STRING F_A 5000\nSTRING F_B 5001\n"), "ok");
    EXPECT_EQ(deployer.set_classes("/a sql_table=t\n  STRING F_A sql_name=c\n"), "ok");
    EXPECT_EQ(deployer.set_classes("/a descr=new\n"), "ok");
    EXPECT_EQ(deployer.delete_fields("STRING F_B 5001\n"), "ok");
  }
  const auto told = [](const std::string& role, const std::string& sql) {
    int status = 0;
    return output_of("psql -qX -U " + role + " -d dictionary -c \"" + sql + "\"", &status);
  };
  const std::string forged =
      "INSERT INTO dd_journal SELECT number + 99, deployment, changes, time, database, kind, run,"
      " os_user, os_host, 'dictionary_owner', login, program, version, mode, called, reason, "
      "detail,"
      " previous, hash FROM dd_journal WHERE number = 1";
  const std::string altered = "UPDATE dd_journal SET role = 'dictionary_owner'";
  const struct {
    std::string role, sql, answer;
  } refused[] = {{"dictionary_deployer", forged, "names the role that writes"},
                 {"dictionary_deployer", altered, "permission denied"},
                 {"dictionary_deployer", "DELETE FROM dd_journal_changes", "permission denied"},
                 {"dictionary_owner", altered, "the journal only grows"},
                 {"dictionary_owner", "DELETE FROM dd_journal_changes", "the journal only grows"},
                 {"dictionary_owner", "TRUNCATE dd_journal", "the journal only grows"},
                 {"dictionary_owner", "DELETE FROM dd_identity", "the journal only grows"}};
  for (const auto& row : refused) {
    EXPECT_NE(told(row.role, row.sql).find(row.answer), std::string::npos) << row.role << row.sql;
  }
  EXPECT_NE(add_database(as("dictionary_deployer")).find("the role may not do that"),
            std::string::npos);
  EXPECT_EQ(add_database(as("dictionary_owner")), "added");
  for (const std::string options : {"", " options='-c default_transaction_read_only=on'"}) {
    client reader(as("dictionary_reader" + options));
    EXPECT_EQ(reader.fields("F_A\nF_B\n"), "STRING F_A 5000\n");
    EXPECT_EQ(reader.classes(), "{name:/a,sql_table:t,descr:new}\n");
    EXPECT_EQ(reader.set_classes("/b sql_table=u\n", 128), "ok");
    EXPECT_EQ(reader.set_classes("/b sql_table=u\n"), "WRITE_REFUSED");
    EXPECT_EQ(reader.delete_fields("STRING F_A 5000\n"), "WRITE_REFUSED");
  }
  EXPECT_NE(log("dm").find("the role may only read it"), std::string::npos);
  EXPECT_NE(log("dm").find("the server takes no writes"), std::string::npos);
}

static const char F[] = "STRING F_ONE 5000\nSTRING F_TWO 5001\n";

static std::string deploy(const dm::settings& settings) {
  client admin(settings);
  const std::string fields = admin.set_fields(F);
  const std::string classes = admin.set_classes("/a sql_table=t\n/b sql_table=u\n");
  for (const std::string& result : {admin.opened, fields, classes}) {
    EXPECT_TRUE(result == "ok" || result == "NOT_CONNECTED") << result;
  }
  admin.fields(), admin.classes();
  return classes;
}

TEST_F(on_a_server, a_line_cut_at_any_message_leaves_nothing_half_done) {
  int unknown = 0;
  bool is_whole = false, delivered = false;
  int64_t number = 3;  // of the next record
  for (int message = 1; !is_whole || !delivered; ++message) {
    if (is_whole) message = 1, delivered = true;
    SCOPED_TRACE(message);
    const size_t logged = log("cm").size();
    cut_line_at(message, delivered);
    const std::string result = deploy(settings);
    is_whole = !mend_line();
    // No lock is left, once the server knows.
    EXPECT_EQ(client(settings, 5000).set_fields("STRING F_NEXT 5002\n"), "ok");
    client reader(settings);
    const std::string fields = reader.fields("F_ONE\nF_TWO\n"), classes = reader.classes();
    EXPECT_TRUE(fields == F || (fields == "" && classes == "")) << fields;
    EXPECT_TRUE(classes == "" || classes == "{name:/a,sql_table:t}\n{name:/b,sql_table:u}\n");
    const bool says_unknown = log("cm").find("UNKNOWN", logged) != std::string::npos;
    EXPECT_TRUE(classes == "" ? result != "ok" : result == "ok" || says_unknown) << log("cm");
    const std::string run = std::to_string(number) + " ";
    std::string told;
    if (fields != "") told += std::to_string(number++) + " " + run + "fields n:F_ONE n:F_TWO\n";
    if (classes != "") told += std::to_string(number++) + " " + run + "classes n:/a n:/b\n";
    const std::string next = std::to_string(number++);
    EXPECT_EQ(journal_told(settings, std::stoll(run)),
              told + next + " " + next + " fields n:F_NEXT\n");
    unknown += says_unknown ? 1 : 0;
    query(
        "DELETE FROM dd_tables; DELETE FROM dd_classes; DELETE FROM dd_fields WHERE number > 4999");
  }
  EXPECT_GT(unknown, 2);
}

TEST_F(on_a_server, a_restart_ends_sessions_and_nothing_else) {
  client before(settings);
  EXPECT_EQ(before.set_fields(F), "ok");
  output_of(getenv("TAV_POSTGRES_RESTART"));
  EXPECT_EQ(before.set_classes("/a sql_table=t\n"), "NOT_CONNECTED");
  EXPECT_EQ(before.fields("F_ONE\n"), "NOT_CONNECTED");  // it never reconnects by itself
  client after(settings);
  EXPECT_EQ(after.fields("F_ONE\n"), "");
  EXPECT_EQ(after.set_fields(F), "ok");
}

// Row ids are given by the writer: behind the highest there is none.
TEST_F(on_a_server, row_ids_do_not_overflow) {
  ASSERT_EQ(client(settings).set_classes("/a sql_table=t\n"), "ok");
  query(
      "ALTER TABLE dd_tables DISABLE TRIGGER ALL; UPDATE dd_tables SET class = 9223372036854775807;"
      "ALTER TABLE dd_classes DISABLE TRIGGER ALL; UPDATE dd_classes SET id = 9223372036854775807");
  EXPECT_EQ(client(settings).set_classes("/b sql_table=u\n"), "STORAGE");
  EXPECT_NE(log("dm").find("the highest row id of a class is damaged"), std::string::npos);
  EXPECT_EQ(client(settings).classes(), "{name:/a,sql_table:t}\n");
}
