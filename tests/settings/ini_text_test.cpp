// SPDX-License-Identifier: MIT
// The settings file's text without a file: which names it can hold, what a key
// reads, and that a change touches its own line only.
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvi {
namespace {

TEST(IniNames, OnlyNamesThatReadBackAsThemselvesAreStorable) {
  struct Case {
    std::string name;
    bool section;
    bool key;
  };
  // The two columns differ because a section name stands between brackets, where a ']' would end
  // it early, while a key opens its line, where '=', ';', '#' or '[' would change how the line
  // reads. The nul case passes its length, 6, because the bare literal would end at the nul.
  const Case cases[] = {
      {"Screen Saver.Orvi", true, true},
      {"", false, false},
      {" lead", false, false},
      {"trail\t", false, false},
      {"two\nlines", false, false},
      {std::string("nul\0in", 6), false, false},
      {"a=b", true, false},
      {";comment", true, false},
      {"#comment", true, false},
      {"[open", true, false},
      {"close]", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStorableSection(c.name), c.section) << '"' << c.name << '"';
    EXPECT_EQ(IsStorableKey(c.name), c.key) << '"' << c.name << '"';
  }
}

TEST(IniText, ReadsKeysOfTheSectionWithoutRegardToCaseOrSpaces) {
  // The text ends in a header that is never closed, which must not disturb the sections before it.
  const IniText text = IniText::Parse(
      "\xEF\xBB\xBF; a comment=1\r\n[Other]\r\nSpeed=1\r\n[ orvi ]\r\n  speed =  7 \r\n[x");
  EXPECT_EQ(text.Get("Orvi", "Speed"), "7");
  EXPECT_EQ(text.Get("other", "SPEED"), "1");
  EXPECT_EQ(text.Get("Orvi", "Count"), std::nullopt);
  // The comment line holds an '=', yet it must not become a key of the nameless section.
  EXPECT_EQ(text.Get("", "; a comment"), std::nullopt);
}

TEST(IniText, AChangeRewritesItsOwnLineAndKeepsEveryOtherByteForByte) {
  struct Case {
    const char* name;
    std::string before;
    std::string section, key, value;
    std::string after;
  };
  // The first case takes over the new spelling K but keeps the CRLF. In the third, the value's
  // line break becomes a space, since a raw one would split the entry in two.
  const Case cases[] = {
      {"an existing key", "\xEF\xBB\xBF# c\r\n[A]\r\nk=1\r\nz = 2\r\n", "a", "K", "9",
       "\xEF\xBB\xBF# c\r\n[A]\r\nK=9\r\nz = 2\r\n"},
      {"a new key after the section's last", "[A]\nk=1\n\n[B]\nq=0", "A", "n", "x",
       "[A]\nk=1\nn=x\n\n[B]\nq=0"},
      {"a new section after a blank line", "[A]\nk=1", "B", "n", "two\nlines",
       "[A]\nk=1\n\n[B]\nn=two lines\n"},
      {"an empty text", "", "B", "n", "", "[B]\nn=\n"},
  };
  for (const Case& c : cases) {
    IniText text = IniText::Parse(c.before);
    text.Set(c.section, StoreWrite{c.key, c.value});
    EXPECT_EQ(text.Bytes(), c.after) << c.name;
  }
}

}  // namespace
}  // namespace orvi
