#include "winapi/ShellExecute.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ProgramsOnPath.h"
#include "TempDir.h"

namespace {

using Texts = std::vector<std::string>;

bool waitFor(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(20000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

std::intptr_t code(HINSTANCE result) { return reinterpret_cast<std::intptr_t>(result); }

// A folder on PATH with a program "recorder" that writes its process id, working folder and
// arguments (one per line) to "record" once a file "go" exists beside it, so a test can tell that
// the start did not wait for it.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programs.addScript("recorder",
                       "here=\"$(dirname \"$0\")\"\n"
                       "while [ ! -e \"$here/go\" ]; do sleep 0.01; done\n"
                       "{ echo $$; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > "
                       "\"$here/record.tmp\"\n"
                       "mv \"$here/record.tmp\" \"$here/record\"\n");
  }
  void TearDown() override { folder.write("go", ""); }  // no recorder stays waiting

  // The recorded lines once the recorder has run; empty when it did not.
  Texts record() const {
    if (!waitFor([&] { return std::filesystem::exists(folder.file("record")); })) return {};
    std::ifstream in(folder.file("record"));
    Texts lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ProgramsOnPath programs;
  const TempDir& folder = programs.folder;
};

}  // namespace

// Parameters split at blanks and control characters outside double quotes; quotes group and go;
// backslashes stay, except before a quote, where a pair is one backslash and an odd one makes the
// quote literal.
TEST(SplitCommandLine, WindowsRules) {
  const struct {
    const char* line;
    Texts parameters;
  } cases[] = {
      {"\"/opt/My Player/dlls/cm.dll\"", {"/opt/My Player/dlls/cm.dll"}},
      {"/U \"/opt/My Player/dlls/cm.dll\"", {"/U", "/opt/My Player/dlls/cm.dll"}},
      {"  a\t b\n", {"a", "b"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"C:\\path\\x \"\\\\\"", {"C:\\path\\x", "\\"}},
      {"\\\" \"a\\\"b\"", {"\"", "a\"b"}},
      {"a\\\\\\\"b \"c\\\\\" d", {"a\\\"b", "c\\", "d"}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"trailing\\", {"trailing\\"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.parameters) << c.line;
}

// A quoted parameter splits back into exactly itself, whatever quotes, backslashes and blanks it
// holds.
TEST(SplitCommandLine, QuotedParameterComesBackExactly) {
  const std::string parameters[] = {
      "/opt/My \"Best\" Player/dlls/cm.dll",
      "/a\\\"b",
      "/ends in\\",
      "\\\\\"",
      "tab\tand\nline",
      "",
  };
  for (const std::string& parameter : parameters) {
    EXPECT_EQ(SplitCommandLine(QuotedParameter(parameter)), Texts{parameter}) << parameter;
    EXPECT_EQ(SplitCommandLine("/U " + QuotedParameter(parameter)), (Texts{"/U", parameter}));
  }
}

// The program found on PATH starts with the split parameters, taken literally (no shell reads
// them), in the folder given; the call returns before the program has done anything, and the
// ended program is collected, so no zombie stays.
TEST_F(ShellExecuteTest, StartsWithoutShellOrWaiting) {
  const TempDir working;
  const HINSTANCE result =
      ShellExecuteA(nullptr, "open", "recorder", "/U \"$(touch injected); x\" `id` *",
                    working.path().c_str(), SW_SHOWNORMAL);
  EXPECT_GT(code(result), 32);
  EXPECT_FALSE(std::filesystem::exists(folder.file("record")));  // it waits for "go"
  folder.write("go", "");
  const Texts lines = record();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(Texts(lines.begin() + 1, lines.end()),
            (Texts{std::filesystem::canonical(working.path()).string(), "/U",
                   "$(touch injected); x", "`id`", "*"}));
  EXPECT_FALSE(std::filesystem::exists(working.file("injected")));
  const std::string process = "/proc/" + lines[0];
  EXPECT_TRUE(waitFor([&] { return !std::filesystem::exists(process); })) << "zombie left";
}

// No such program, or a verb other than "open", starts nothing.
TEST_F(ShellExecuteTest, NothingToStart) {
  EXPECT_EQ(code(ShellExecuteA(nullptr, "open", "no-such-program-here", "x", nullptr, 1)),
            SE_ERR_FNF);
  EXPECT_EQ(code(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, 1)), SE_ERR_FNF);
  EXPECT_EQ(code(ShellExecuteA(nullptr, "print", "recorder", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  // A start with no operation and no parameters is the last and only one that records.
  folder.write("go", "");
  EXPECT_GT(code(ShellExecuteA(nullptr, nullptr, "recorder", nullptr, nullptr, 1)), 32);
  EXPECT_EQ(record().size(), 2u);
}
