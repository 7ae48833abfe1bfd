/*
 * Builds JSON with chained JsonWriter calls and compares the finished text, covering commas
 * between nested values, string escapes and the conversion of Windows-1252 bytes to UTF-8.
 */
#include <gtest/gtest.h>

#include "host/headless/json_writer.h"

namespace win16::headless {
namespace {

TEST(JsonWriter, NestedValuesGetTheirCommas) {
    JsonWriter json;
    json.begin_object();
    // 4294967295 is 2^32 - 1, which a signed 32-bit integer could not hold.
    json.key("tick").value(std::int64_t{4294967295});
    json.key("windows").begin_array();
    json.begin_object().key("visible").value(true).key("x").value(-3).end_object();
    json.begin_object().key("visible").value(false).end_object();
    json.end_array();
    json.key("empty").begin_array().end_array();
    json.key("focus").null();
    json.end_object();
    EXPECT_EQ(json.text(),
              R"({"tick":4294967295,"windows":[{"visible":true,"x":-3},{"visible":false}],"empty":[],"focus":null})");
}

TEST(JsonWriter, TextsAreEscapedAndWindows1252BecomesUtf8) {
    JsonWriter json;
    json.begin_array();
    json.value("quote \" backslash \\ tab\t newline\n bell\x07");
    // The literal is split because "\x93da" would be read as one long hex escape. Byte 0x81 has no
    // character in Windows-1252 and comes out as U+FFFD.
    json.value(
        "caf\xe9 \x80 \x93"
        "dash\x94 \x81");
    json.end_array();
    EXPECT_EQ(json.text(),
              "[\"quote \\\" backslash \\\\ tab\\t newline\\n bell\\u0007\","
              "\"caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9c"
              "dash\xe2\x80\x9d \xef\xbf\xbd\"]");
}

}  // namespace
}  // namespace win16::headless
