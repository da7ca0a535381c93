// SPDX-License-Identifier: MIT
// XScreenSaver's description of the hack's settings says what the settings table
// says: each option's name, range and default, and the style list.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "rules/hack_options.h"
#include "settings/setting_table.h"

namespace orvi {
namespace {

// One element of the description: its tag and attributes, in file order.
struct Element {
  std::string tag;
  std::map<std::string, std::string> attributes;
  // An absent attribute yields "(none)", which lets the tests assert absence with an ordinary
  // comparison. An attribute that is present but empty yields "" and stays distinct.
  std::string Get(const std::string& name) const {
    const auto it = attributes.find(name);
    return it == attributes.end() ? std::string("(none)") : it->second;
  }
};

// Scans with regular expressions instead of parsing XML, so nesting is lost and only file order
// remains. Closing tags do not match, because a letter or underscore must follow the '<'. A file
// that cannot be opened gives an empty list, which SetUp reports.
std::vector<Element> ReadElements(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  std::vector<Element> out;
  // The attributes run up to the first '>', so attribute values in the description must not
  // contain a bare one.
  const std::regex element(R"(<([a-z_]+)\b([^>]*)>)");
  // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
  // string; the delimiter "re" prevents that.
  const std::regex attribute(R"re(([a-z_-]+)="([^"]*)")re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
       it != std::sregex_iterator(); ++it) {
    Element e{(*it)[1], {}};
    // Kept in a named string because the regex iterator refers into it; a temporary would be gone
    // before the loop ran.
    const std::string attrs = (*it)[2];
    for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      e.attributes[(*a)[1]] = (*a)[2];
    }
    out.push_back(std::move(e));
  }
  return out;
}

class XScreenSaverDescription : public ::testing::Test {
 protected:
  void SetUp() override {
    elements_ = ReadElements(ORVI_XSCREENSAVER_XML);
    ASSERT_FALSE(elements_.empty()) << "cannot read " << ORVI_XSCREENSAVER_XML;
  }
  // Returns the first match, or null when there is none, so callers check it with a fatal
  // assertion. The pointer refers into elements_ and holds only while that vector is unchanged.
  const Element* WithId(const std::string& tag, std::string_view id) const {
    for (const Element& e : elements_) {
      if (e.tag == tag && e.Get("id") == id) return &e;
    }
    return nullptr;
  }
  std::vector<Element> elements_;
};

TEST_F(XScreenSaverDescription, NumberOptionsHaveTheTablesRangeAndDefault) {
  for (const SettingFacts& f : kSettingTable) {
    const HackOptionFacts& o = f.option;
    if (o.form != HackOptionFacts::Form::Number || f.key == SettingKey::Style) continue;
    if (o.zeroMeansNever) continue;  // a menu, below
    const Element* slider = WithId("number", o.name);
    ASSERT_TRUE(slider) << "no slider for --" << o.name;
    EXPECT_EQ(slider->Get("arg"), "--" + std::string(o.name) + " %");
    EXPECT_EQ(slider->Get("low"), std::to_string(o.lowest)) << o.name;
    EXPECT_EQ(slider->Get("high"), std::to_string(o.highest)) << o.name;
    EXPECT_EQ(slider->Get("default"), f.defaultText) << o.name;
  }
}

// A count that 0 turns into "never" is one menu: the panel cannot offer a count
// and "never" at once, nor put two of the option on the command line. Every
// choice gives the option once, in the stored steps and in range, rising, from
// the lowest to the highest; the default gives nothing, and "never" gives 0.
TEST_F(XScreenSaverDescription, NeverAndACountAreOneChoice) {
  for (const SettingFacts& f : kSettingTable) {
    const HackOptionFacts& o = f.option;
    if (!o.zeroMeansNever) continue;
    const std::string option = "--" + std::string(o.name) + " ";
    EXPECT_FALSE(WithId("number", o.name)) << "--" << o.name << " has a slider beside its menu";
    for (const Element& e : elements_) {
      if (e.tag == "boolean") {
        EXPECT_EQ(e.Get("arg-set").rfind(option, 0), std::string::npos) << "a box gives " << option;
      }
    }
    std::vector<const Element*> choices;
    bool inside = false;
    for (const Element& e : elements_) {
      if (e.tag == "select") inside = e.Get("id") == o.name;
      if (inside && e.tag == "option") choices.push_back(&e);
    }
    ASSERT_GE(choices.size(), 3u) << "no menu for --" << o.name;
    std::vector<int> counts;
    int defaults = 0, nevers = 0;
    for (const Element* c : choices) {
      const std::string arg = c->Get("arg-set");
      if (arg == "(none)") {
        ++defaults;
        counts.push_back(DefaultNumber(f.key));
        EXPECT_NE(c->Get("_label").find(std::string(f.defaultText)), std::string::npos)
            << "the default choice is labelled " << c->Get("_label");
        continue;
      }
      ASSERT_EQ(arg.rfind(option, 0), 0u) << arg;
      const int n = std::stoi(arg.substr(option.size()));
      if (n == 0) {
        ++nevers;
        EXPECT_NE(c->Get("_label").find("Never"), std::string::npos) << c->Get("_label");
        continue;
      }
      EXPECT_NE(c->Get("_label").find(std::to_string(n)), std::string::npos) << c->Get("_label");
      EXPECT_EQ(n % f.stored.multiple, 0) << arg;
      counts.push_back(n);
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(nevers, 1);
    ASSERT_FALSE(counts.empty());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(std::adjacent_find(counts.begin(), counts.end()), counts.end());
    EXPECT_EQ(counts.front(), o.lowest);
    EXPECT_EQ(counts.back(), o.highest);
  }
}

TEST_F(XScreenSaverDescription, FlagOptionsTurnTheDefaultAround) {
  for (const SettingFacts& f : kSettingTable) {
    const HackOptionFacts& o = f.option;
    if (o.form != HackOptionFacts::Form::Flag) continue;
    const Element* box = WithId("boolean", o.name);
    ASSERT_TRUE(box) << "no check box for --" << o.name;
    // The check box shows the default when the daemon passes nothing.
    if (f.defaultText == "1") {
      // Only the state that differs from the default passes an argument: with a default of on,
      // unchecking passes the "--no-" form and checking passes nothing.
      EXPECT_EQ(box->Get("arg-unset"), "--no-" + std::string(o.name));
      EXPECT_EQ(box->Get("arg-set"), "(none)");
    } else {
      EXPECT_EQ(box->Get("arg-set"), "--" + std::string(o.name));
      EXPECT_EQ(box->Get("arg-unset"), "(none)");
    }
  }
}

// The panel has no label beside a list: each choice names the setting, as the
// dialog's "Variety" list does ("Eclectic variety", like XScreenSaver's own hacks).
TEST_F(XScreenSaverDescription, StyleListNamesTheVarietiesInOrder) {
  const std::string option = "--" + std::string(FactsOf(SettingKey::Style).option.name);
  std::vector<const Element*> styles;
  bool inside = false;
  for (const Element& e : elements_) {
    if (e.tag == "select") inside = e.Get("id") == "style";
    if (inside && e.tag == "option") styles.push_back(&e);
  }
  ASSERT_EQ(styles.size(), kStyleNames.size());
  for (std::size_t i = 0; i < styles.size(); ++i) {
    EXPECT_EQ(styles[i]->Get("_label"), std::string(kStyleNames[i]) + " variety");
    const int style = static_cast<int>(i) + 1;
    // The default style is what the daemon's passing nothing gives.
    const std::string expected = style == DefaultNumber(SettingKey::Style)
                                     ? std::string("(none)")
                                     : option + " " + std::to_string(style);
    EXPECT_EQ(styles[i]->Get("arg-set"), expected) << kStyleNames[i];
  }
}

}  // namespace
}  // namespace orvi
