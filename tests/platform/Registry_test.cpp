#include "winapi/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"

namespace {

// HKEY_LOCAL_MACHINE in a folder of the test's own.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("BRINDLE_MACHINE_REGISTRY", machine().c_str(), 1); }
  void TearDown() override { unsetenv("BRINDLE_MACHINE_REGISTRY"); }

  std::string machine() const { return folder.file("machine"); }

  TempDir folder;
};

std::string writeError(TRegistry& registry, const std::string& name) {
  try {
    registry.WriteString(name, "x");
  } catch (const ERegistryException& error) {
    return error.Message;
  }
  return "<no error>";
}

}  // namespace

// An absolute key is created folder by folder under the machine folder; the default value and a
// named value are files holding the string, and a second write replaces the first.
TEST_F(RegistryTest, OpenOrCreateAndWriteStrings) {
  TRegistry registry;
  EXPECT_EQ(registry.RootKey(), HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Quillmoor\\Brindle", true));
  registry.WriteString("", "/opt/My Player/qm-brindle");
  registry.WriteString("", "/opt/qm-brindle");
  registry.WriteString("Version", "0.8");
  const std::string key = machine() + "/SOFTWARE/Quillmoor/Brindle";
  EXPECT_EQ(readFileBytes(key + "/@"), "/opt/qm-brindle");
  EXPECT_EQ(readFileBytes(key + "/@Version"), "0.8");

  // A relative key opens under the open one; an existing key opens without creating.
  ASSERT_TRUE(registry.OpenKey("Menu", true));
  registry.WriteString("", "menu");
  EXPECT_EQ(readFileBytes(key + "/Menu/@"), "menu");
  EXPECT_TRUE(registry.OpenKey("\\SOFTWARE\\Quillmoor", false));
  EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\Missing", false));
  EXPECT_FALSE(std::filesystem::exists(machine() + "/SOFTWARE/Missing"));
}

// Key paths that would leave the store or collide with values open nothing and create nothing;
// writing without an open key names the value in its error.
TEST_F(RegistryTest, RefusedKeyPaths) {
  for (const char* key : {"\\..\\escape", "\\SOFTWARE\\..\\..\\escape", "\\.", "\\a\\\\b", "\\",
                          "\\a/../../escape", "\\@value", "", "\\SOFTWARE\\"}) {
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(key, true)) << key;
    EXPECT_EQ(writeError(registry, ""), "Failed to set data for ''") << key;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("escape")));
  EXPECT_FALSE(std::filesystem::exists(machine() + "/a"));

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\SOFTWARE", true));
  EXPECT_EQ(writeError(registry, "a/b"), "Failed to set data for 'a/b'");
  registry.CloseKey();
  EXPECT_EQ(writeError(registry, "Path"), "Failed to set data for 'Path'");
}

// A machine folder that cannot be created or a value that cannot be written fails the write with
// the registry's error, for root too.
TEST_F(RegistryTest, UnwritableStore) {
  setenv("BRINDLE_MACHINE_REGISTRY", (folder.write("file", "") + "/machine").c_str(), 1);
  TRegistry blocked;
  EXPECT_FALSE(blocked.OpenKey("\\SOFTWARE\\Quillmoor\\Brindle", true));
  EXPECT_EQ(writeError(blocked, ""), "Failed to set data for ''");

  setenv("BRINDLE_MACHINE_REGISTRY", machine().c_str(), 1);
  std::filesystem::create_directories(machine() + "/SOFTWARE/@");  // a folder where the value goes
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\SOFTWARE", true));
  EXPECT_EQ(writeError(registry, ""), "Failed to set data for ''");
}

// Without the variable, or with a relative one, the store is the folder under /etc.
TEST_F(RegistryTest, MachineFolder) {
  EXPECT_EQ(TRegistry::MachineFolder(), machine());
  setenv("BRINDLE_MACHINE_REGISTRY", "relative/folder", 1);
  EXPECT_EQ(TRegistry::MachineFolder(), "/etc/qm-brindle/registry");
  unsetenv("BRINDLE_MACHINE_REGISTRY");
  EXPECT_EQ(TRegistry::MachineFolder(), "/etc/qm-brindle/registry");
}
