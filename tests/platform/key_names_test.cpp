/*
 * Checks how key names, modifier names and text become the integer codes the program reads.
 * parseKeyName takes one key with its modifiers, while textKeyCodes turns a UTF-8 string into one
 * code per character.
 */
#include "platform/key_names.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

// F1 to F10 run in sequence from a base for each modifier, so Shift+F10 is 340 + 9 = 349; F11 and
// F12 lie outside those runs. Case matters for a single letter but not for names. Ctrl+Alt+F1
// gives 360, the start of the Alt run, so Alt wins over Ctrl.
TEST(KeyNames, ScriptNamesGiveTheProgramsCodes) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"s", 's'},           {"S", 'S'},         {"5", '5'},          {"Esc", 27},
        {"enter", 13},        {"Space", 32},      {"Backspace", 8},    {"F1", 315},
        {"F10", 324},         {"F11", 389},       {"F12", 390},        {"Shift+F1", 340},
        {"shift+f10", 349},   {"Shift+F11", 391}, {"Shift+F12", 392},  {"Ctrl+F1", 350},
        {"Ctrl+F12", 394},    {"Alt+F3", 362},    {"Alt+F10", 369},    {"Alt+F11", 395},
        {"Alt+F12", 396},     {"Home", 327},      {"Up", 328},         {"PgUp", 329},
        {"Left", 331},        {"Right", 333},     {"End", 335},        {"Down", 336},
        {"PgDn", 337},        {"Del", 339},       {"Alt+x", 256 + 45}, {"Alt+1", 256 + 120},
        {"Alt+0", 256 + 129}, {"Ctrl+c", 3},      {"Shift+a", 'A'},    {"Ctrl+Alt+F1", 360},
        {"\xC3\xA0", 0x85},   {"\xC3\xB9", 0x97}, {"\xC3\x87", 0x80},
    };
    for (const Case& c : cases) EXPECT_EQ(parseKeyName(c.name), c.code) << c.name;
}

// An unknown key gives -1 but an unknown modifier gives 0. Up is a key, yet Ctrl+Up has no code.
TEST(KeyNames, UnknownNamesAreRefused) {
    for (const char* bad :
         {"", "F0", "F13", "F123", "Hyper+F1", "Shift+", "Ctrl+Up", "Alt+-", "Bogus"})
        EXPECT_EQ(parseKeyName(bad), -1) << bad;
    EXPECT_EQ(parseModifierName("ctrl"), 3);
    EXPECT_EQ(parseModifierName("Shift"), 2);
    EXPECT_EQ(parseModifierName("ALT"), 4);
    EXPECT_EQ(parseModifierName("meta"), 0);
}

TEST(KeyNames, TextBecomesCodePageBytes) {
    bool ok = false;
    // "Città ë" in UTF-8: the accented letters are code page 437 bytes.
    EXPECT_EQ(textKeyCodes("Citt\xC3\xA0 \xC3\xAB", &ok),
              (std::vector<int>{'C', 'i', 't', 't', 0x85, ' ', 0x89}));
    EXPECT_TRUE(ok);
    // The euro sign has no byte; a Latin-1 byte is not UTF-8; a sequence may be cut short.
    for (const char* bad : {"a\xE2\x82\xAC", "caf\xE9", "\xC3"}) {
        textKeyCodes(bad, &ok);
        EXPECT_FALSE(ok) << bad;
    }
    // A character without a byte is dropped and the rest is kept. The literal is split because the
    // b would otherwise be read as another hex digit of \xAC.
    EXPECT_EQ(textKeyCodes("a\xE2\x82\xAC"
                           "b"),
              (std::vector<int>{'a', 'b'}));
}

}  // namespace
}  // namespace kelpo
