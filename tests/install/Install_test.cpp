// The install step into a prefix of the test's own, as a user or packager runs it: the desktop
// entry passes the desktop's own checker, its command is the installed program, and the program's
// icon lies in the icon theme's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "media/MediaBackend.h"

namespace {

constexpr int kWaitMs = 120000;

// Runs program with arguments; its exit code (-1 when it could not start or did not end), with
// everything it wrote in output.
int run(const QString& program, const QStringList& arguments, std::string& output) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(kWaitMs) || !process.waitForFinished(kWaitMs)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  output = process.readAll().toStdString();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The value of key in the entry's text, as written; empty when the entry has no such key.
std::string entryValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// The first argument of a command as a launcher reads it: the value's escapes first, then the
// argument's quotes and escapes, then the doubled "%".
std::string firstArgument(const std::string& command) {
  std::string value;
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] != '\\' || i + 1 == command.size()) {
      value += command[i];
      continue;
    }
    const char next = command[++i];
    value += next == 's'   ? ' '
             : next == 'n' ? '\n'
             : next == 't' ? '\t'
             : next == 'r' ? '\r'
                           : next;
  }
  std::string argument;
  if (!value.empty() && value.front() == '"') {
    for (size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      argument += value[i];
    }
  } else {
    argument = value.substr(0, value.find(' '));
  }
  std::string unescaped;
  for (size_t i = 0; i < argument.size(); ++i) {
    unescaped += argument[i];
    if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') ++i;
  }
  return unescaped;
}

}  // namespace

// Into a plain prefix and into one whose path the command must quote and escape, the install
// gives a valid desktop entry whose command is the installed program, and the program's icon.
TEST(Install, DesktopEntryStartsTheInstalledProgram) {
  TempDir folder;
  for (const char* name : {"usr", "My Apps $HOME 100%"}) {
    const std::string prefix = folder.file(name);
    std::string output;
    ASSERT_EQ(
        run(BRINDLE_CMAKE,
            {"--install", BRINDLE_BUILD_DIR, "--prefix", QString::fromStdString(prefix)}, output),
        0)
        << output;

    const std::string entryFile = prefix + "/share/applications/qm-brindle.desktop";
    const int validated = run("desktop-file-validate", {QString::fromStdString(entryFile)}, output);
    if (validated == -1) GTEST_SKIP() << "no desktop-file-validate";
    EXPECT_EQ(validated, 0) << output;
    EXPECT_EQ(output, "") << name;

    const std::string entry = readFileBytes(entryFile);
    const std::string command = firstArgument(entryValue(entry, "Exec"));
    EXPECT_EQ(command, prefix + "/bin/qm-brindle") << entryValue(entry, "Exec");
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(command, prefix + "/lib/qm-brindle/qm-brindle", error))
        << command;
    struct stat program;
    ASSERT_EQ(stat(command.c_str(), &program), 0) << command;
    EXPECT_TRUE(S_ISREG(program.st_mode) && (program.st_mode & S_IXUSR)) << command;
    // The media library the program loads from its own folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/lib/qm-brindle/" +
                                                 kMediaBackendFileName));
    EXPECT_EQ(entryValue(entry, "MimeType"), "") << "no file associations";

    EXPECT_EQ(entryValue(entry, "Icon"), "qm-brindle");
    EXPECT_EQ(readFileBytes(prefix + "/share/icons/hicolor/scalable/apps/qm-brindle.svg"),
              readFileBytes(BRINDLE_PROGRAM_ICON));
  }
}
