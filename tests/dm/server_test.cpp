// What only a dictionary on a server meets. Runs beside scripts/with-postgres.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench.h"
#include "cut_line.h"
#include "dm/open.h"

namespace fs = std::filesystem;

class on_a_server : public dictionary {
 protected:
  std::string through(const std::string& options) const {
    return settings.dictionary + " " + options;
  }
};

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
      {"user=needs_password password=secret", "NOT_CONNECTED", "password authentication failed"},
      {"dbname=none password=secret", "NOT_CONNECTED", "\"none\" does not exist"},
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
  EXPECT_EQ(client(settings).opened, "STORAGE");
  EXPECT_NE(log("cm").find("has schema version 7"), std::string::npos);
  EXPECT_EQ((log("cm") + log("dm")).find("secret"), std::string::npos);
}

TEST_F(on_a_server, that_takes_no_writes_can_be_read) {
  const size_t end = settings.dictionary.size() - 1;
  settings.dictionary.insert(end, " -c default_transaction_read_only=on");
  client reader(settings);
  EXPECT_EQ(reader.fields("TAV_FLD_LABEL\n"), "STRING TAV_FLD_LABEL 601 Label.\n");
  EXPECT_EQ(reader.set_fields("STRING F_NEW 5000\n"), "WRITE_REFUSED");
  EXPECT_NE(log("dm").find("the server takes no writes"), std::string::npos);
}

// The SQL of the README makes the database and its roles.
TEST_F(on_a_server, roles_of_the_readme_may_do_what_it_says) {
  std::stringstream readme;
  readme << std::ifstream(TAV_README).rdbuf();
  const std::string text = readme.str();
  const size_t start = text.find("```sql\n") + 7;
  std::ofstream(folder + "/roles.sql") << text.substr(start, text.find("```\n", start) - start);
  output_of("psql -qX -v ON_ERROR_STOP=1 -f " + folder + "/roles.sql");
  const auto as = [this](const std::string& role) {
    dm::settings own = settings;
    own.dictionary = "dbname=dictionary user=" + role;
    return own;
  };
  dm::problem why;
  std::string name;
  EXPECT_FALSE(dm::create_dictionary(as("dictionary_deployer"), name, why));
  EXPECT_EQ(why.code, TAV_ERR_WRITE_REFUSED) << why.sentence;
  why = {};
  EXPECT_TRUE(dm::create_dictionary(as("dictionary_owner"), name, why)) << why.sentence;
  {
    client deployer(as("dictionary_deployer"));
    deployer.set_fields("");
    EXPECT_EQ(deployer.set_fields("STRING F_A 5000\nSTRING F_B 5001\n"), "ok");
    EXPECT_EQ(deployer.set_classes("/a sql_table=t\n  STRING F_A sql_name=c\n"), "ok");
    EXPECT_EQ(deployer.set_classes("/a descr=new\n"), "ok");
    EXPECT_EQ(deployer.delete_fields("STRING F_B 5001\n"), "ok");
  }
  client reader(as("dictionary_reader"));
  EXPECT_EQ(reader.fields("F_A\nF_B\n"), "STRING F_A 5000\n");
  EXPECT_EQ(reader.classes(), "{name:/a,sql_table:t,descr:new}\n");
  EXPECT_EQ(reader.set_fields("STRING F_C 5000\n"), "WRITE_REFUSED");
  EXPECT_EQ(reader.set_classes("/b sql_table=u\n", 128), "WRITE_REFUSED");
  EXPECT_EQ(reader.delete_fields("STRING F_A 5000\n"), "WRITE_REFUSED");
  EXPECT_NE(log("dm").find("the role may only read it"), std::string::npos);
}

static const char F[] = "STRING F_ONE 5000\nSTRING F_TWO 5001\n";

// Gives whether the line held.
static bool deploy(const dm::settings& settings, std::string& classes) {
  client admin(settings, 2000);
  const std::string fields = admin.set_fields(F);
  classes = admin.set_classes("/a sql_table=t\n  STRING F_ONE sql_name=c\n/b sql_table=u\n");
  for (const std::string& result : {admin.opened, fields, classes}) {
    EXPECT_TRUE(result == "ok" || result == "NOT_CONNECTED") << result;
  }
  return admin.classes().find("{name:/b") != std::string::npos;
}

TEST_F(on_a_server, a_line_cut_at_any_message_leaves_nothing_half_done) {
  int unknown = 0;
  for (const bool delivered : {false, true}) {
    bool held = false;
    for (int message = 1; !held && message < 100; ++message) {
      SCOPED_TRACE(message);
      const std::string line = folder + "/line" + std::to_string(message) + (delivered ? "d" : "");
      fs::create_directory(line);
      dm::settings cut = settings;
      cut.dictionary = through("host=" + line);
      std::string result;
      const size_t logged = log("cm").size();
      {
        const cut_line between(line, message, delivered);
        held = deploy(cut, result);
      }
      client next(settings, 5000);  // no lock is left, once the server knows
      EXPECT_EQ(next.set_fields("STRING F_NEXT 5002\n"), "ok");
      EXPECT_EQ(next.close(), "ok");
      client reader(settings);
      const std::string fields = reader.fields("F_ONE\nF_TWO\n"), classes = reader.classes();
      const bool stored = classes.find("{name:/b") != std::string::npos;
      const bool says_unknown = log("cm").find("UNKNOWN", logged) != std::string::npos;
      EXPECT_TRUE(fields == F || (fields == "" && !stored)) << fields;
      EXPECT_EQ(classes.find("{name:/a") != std::string::npos, stored) << classes;
      EXPECT_TRUE(stored ? result == "ok" || says_unknown : result != "ok") << log("cm");
      unknown += says_unknown ? 1 : 0;
      query(
          "DELETE FROM dd_tables; DELETE FROM dd_classes; DELETE FROM dd_fields WHERE number > "
          "4999");
    }
    EXPECT_TRUE(held);
  }
  EXPECT_GT(unknown, 0);
}

TEST_F(on_a_server, a_restart_ends_sessions_and_nothing_else) {
  client before(settings);
  EXPECT_EQ(before.set_fields(F), "ok");
  int status = 0;
  output_of(std::string(getenv("TAV_POSTGRES_RESTART")) + " >/dev/null", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(before.set_classes("/a sql_table=t\n"), "NOT_CONNECTED");
  EXPECT_EQ(before.fields("F_ONE\n"), "NOT_CONNECTED");  // it never reconnects by itself
  client after(settings);
  EXPECT_EQ(after.fields("F_ONE\n"), "");
  EXPECT_EQ(after.set_fields(F), "ok");
}

TEST_F(on_a_server, lost_guards_and_what_got_past_them_are_found) {
  query(
      "ALTER TABLE dd_tables DROP CONSTRAINT dd_tables_class_fkey;"
      "INSERT INTO dd_tables VALUES (1, 't', 't', 999)");
  dm::problem why;
  std::string found;
  const dm::store_owner opened = dm::open_dictionary(settings, {}, why);
  ASSERT_NE(opened, nullptr);
  auto note = [&found](const std::string_view& text) { return found.append(text), true; };
  EXPECT_TRUE(opened->calls->integrity(opened.get(), dm::visit<std::string_view>(note), why));
  EXPECT_EQ(found,
            "Table dd_tables has lost some of the constraints that guard it."
            "A row of dd_tables names a row of dd_classes that is not there.");
}
