// SPDX-License-Identifier: MIT
#include "win32/registry_store.h"

// After windows.h.
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"

namespace orvi {
namespace {

// Each test keeps its keys under a key of its own below HKCU\Software and removes
// it afterwards.
class RegistryStoreTest : public ::testing::Test {
 protected:
  // The base key joins the process id and the running test's name, so tests and parallel runs
  // don't see each other's values. Process 4120 in NamesMatchWithoutRegardToCase works below
  // Software\OrviTests\4120_NamesMatchWithoutRegardToCase.
  RegistryStoreTest()
      : base_("Software\\OrviTests\\" + std::to_string(GetCurrentProcessId()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()),
        store_(HKEY_CURRENT_USER, base_) {}
  ~RegistryStoreTest() override { RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str()); }

  // Stores raw bytes of any type under Quilmor\Orvi.
  void Raw(const char* name, DWORD type, const void* data, DWORD size) {
    // The key is created if it isn't there yet, so a test may call this before any Set. A failed
    // assertion leaves only this helper, not the test that called it.
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, store_.KeyPath("Quilmor", "Orvi").c_str(), 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The size is stored as given, so the caller decides whether a terminating NUL is part of the
    // value: "64.9" with 5 has one, "8" with 1 has none.
    RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(k);
  }

  // The stored type and text of a value.
  std::pair<DWORD, std::string> Stored(const char* name) {
    // The buffer starts zeroed and its last byte is never offered to the registry, so up to 63
    // bytes come back as an ended string even when the value has no NUL.
    char buf[64] = {};
    DWORD type = 0, size = sizeof buf - 1;
    // All types are accepted and nothing is expanded, so a test sees the value as it lies in the
    // registry, not as the store would report it.
    RegGetValueA(HKEY_CURRENT_USER, store_.KeyPath("Quilmor", "Orvi").c_str(), name,
                 RRF_RT_ANY | RRF_NOEXPAND, &type, buf, &size);
    return {type, buf};
  }

  // Has to stay declared before store_: members are initialised in this order, and store_ is built
  // from it.
  std::string base_;
  RegistryStore store_;
};

TEST_F(RegistryStoreTest, KeepsTextsUnderTheApplicationAndSection) {
  // Only the path is built here. Without a base the store points at the user's real key, so this
  // test never reads or writes through it.
  EXPECT_EQ(RegistryStore().KeyPath("Quilmor", "Orvi"), "Software\\Quilmor\\Orvi");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), std::nullopt);
  store_.Set("Quilmor", "Orvi", "Speed", "7");
  // The leading zero shows that texts are kept as they are and don't pass through a number.
  store_.Set("Quilmor", "Orvi", "ClearFreq", "060");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), "7");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "ClearFreq"), "060");
  EXPECT_EQ(Stored("Speed"), (std::pair<DWORD, std::string>{REG_SZ, "7"}));
  // An empty text counts as stored: it reads back as "", while a value never written gives
  // nullopt.
  store_.Set("Quilmor", "Orvi", "Speed", "");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), "");
  EXPECT_EQ(store_.Get("Quilmor", "Other", "Speed"), std::nullopt);
}

TEST_F(RegistryStoreTest, SeveralWritesLandTogether) {
  const StoreWrite writes[] = {{"Speed", "9"}, {"ClearFreq", "000"}, {"Style", "5"}};
  store_.SetAll("Quilmor", "orvi", writes);
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), "9");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "ClearFreq"), "000");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Style"), "5");
}

TEST_F(RegistryStoreTest, NamesMatchWithoutRegardToCase) {
  store_.Set("Quilmor", "orvi", "SPEED", "3");  // the dialog writes the section in lower case
  EXPECT_EQ(store_.Get("QUILMOR", "Orvi", "speed"), "3");
  store_.Set("quilmor", "ORVI", "Speed", "4");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), "4");
}

TEST_F(RegistryStoreTest, AValueOfAnotherTypeIsRepairedAsText) {
  const DWORD five = 5;
  Raw("Speed", REG_DWORD, &five, sizeof five);
  Raw("Style", REG_EXPAND_SZ, "3", 2);
  Raw("Background", REG_BINARY, "1", 1);
  // The value exists but isn't text, so Get returns a marker instead of nullopt. The loop below
  // checks that none of the five settings accepts that marker as valid, which is what makes
  // ReadSetting replace it.
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), std::string(kNotAText));
  SettingsAccess settings(store_);
  for (const SettingKey key : {SettingKey::Speed, SettingKey::Style, SettingKey::Background,
                               SettingKey::Connected, SettingKey::ClearFreq}) {
    EXPECT_FALSE(IsValidText(key, kNotAText)) << KeyName(key);
  }
  EXPECT_EQ(settings.ReadSetting(SettingKey::Speed), "5");
  // Style held the digit 3 and still reads as 2, so a value of the wrong type is replaced, not
  // converted. Speed can't show this, since its raw number equals its default of 5.
  EXPECT_EQ(settings.ReadSetting(SettingKey::Style), "2");
  EXPECT_EQ(settings.ReadSetting(SettingKey::Background), "0");
  // Reading was enough to write the repair back: the REG_DWORD is now a REG_SZ.
  EXPECT_EQ(Stored("Speed"), (std::pair<DWORD, std::string>{REG_SZ, "5"}));
  EXPECT_EQ(Stored("Style"), (std::pair<DWORD, std::string>{REG_SZ, "2"}));
}

TEST_F(RegistryStoreTest, InvalidAndOverlongTextsAreRepaired) {
  const std::string huge(5000, '7');
  Raw("Speed", REG_SZ, huge.c_str(), static_cast<DWORD>(huge.size() + 1));
  Raw("ClearFreq", REG_SZ, "64.9", 5);
  SettingsAccess settings(store_);
  EXPECT_EQ(settings.ReadSetting(SettingKey::Speed), "5");
  // 64.9 is replaced as a whole by 60; it isn't cut down to 64.
  EXPECT_EQ(settings.ReadSetting(SettingKey::ClearFreq), "60");
  EXPECT_EQ(Stored("Speed").second, "5");
  EXPECT_EQ(Stored("ClearFreq").second, "60");
}

TEST_F(RegistryStoreTest, TextWithoutItsEndOrWithAnEarlyNulReadsUpToIt) {
  Raw("Speed", REG_SZ, "8", 1);  // no terminating NUL stored
  // Seven bytes: the 4, a NUL, the four letters and the literal's own ending NUL. Only the part
  // before the first NUL may come back.
  Raw("Style", REG_SZ, "4\0junk", 7);
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), "8");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Style"), "4");
}

TEST_F(RegistryStoreTest, AKeyThatCannotBeOpenedOrWrittenDropsTheWrite) {
  // A handle to a key that has since been deleted: nothing below it can be opened,
  // created or written any more.
  store_.Set("Quilmor", "Orvi", "Speed", "10");
  HKEY gone = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, base_.c_str(), 0, KEY_ALL_ACCESS, &gone),
            ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str()), ERROR_SUCCESS);
  RegistryStore broken(gone, "");
  EXPECT_FALSE(broken.Set("Quilmor", "Orvi", "Speed", "3").kept);
  const StoreWrite writes[] = {{"Speed", "4"}, {"Style", "1"}};
  const WriteResult all = broken.SetAll("Quilmor", "Orvi", writes);
  EXPECT_FALSE(all.kept);
  EXPECT_NE(all.why.find("Quilmor\\Orvi"), std::string::npos) << all.why;
  EXPECT_EQ(broken.Get("Quilmor", "Orvi", "Speed"), std::nullopt);
  // The engine still gets its settings: the defaults.
  SettingsAccess settings(broken);
  EXPECT_EQ(settings.ReadSetting(SettingKey::Speed), "5");
  RegCloseKey(gone);
}

TEST_F(RegistryStoreTest, AKeyTheUserMayReadButNotWriteSaysSoAndKeepsItsValues) {
  const StoreWrite first[] = {{"Speed", "7"}, {"Style", "4"}};
  ASSERT_TRUE(store_.SetAll("Quilmor", "Orvi", first).kept);
  // Setting values and making keys denied to everyone, as an administrator may.
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;0x6;;;WD)(A;;KA;;;WD)",
                                                                   SDDL_REVISION_1, &sd, nullptr));
  HKEY k = nullptr;
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_CURRENT_USER, store_.KeyPath("Quilmor", "Orvi").c_str(), 0, WRITE_DAC, &k),
      ERROR_SUCCESS);
  ASSERT_EQ(RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
  RegCloseKey(k);
  LocalFree(sd);

  const StoreWrite second[] = {{"Speed", "9"}, {"Style", "1"}};
  const WriteResult refused = store_.SetAll("Quilmor", "orvi", second);
  EXPECT_FALSE(refused.kept);
  EXPECT_NE(refused.why.find("Quilmor\\orvi"), std::string::npos) << refused.why;
  EXPECT_FALSE(store_.Set("Quilmor", "Orvi", "Speed", "2").kept);
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Speed"), "7");
  EXPECT_EQ(store_.Get("Quilmor", "Orvi", "Style"), "4");
}

}  // namespace
}  // namespace orvi
