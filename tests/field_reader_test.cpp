/*
 * Pins down FieldReader's reading rules for description text: text fields end at commas or line
 * ends and are trimmed, numbers may be quoted and separated by blanks, commas or both, empty
 * numeric fields read as 0, and malformed or out-of-range numbers throw ReadFailure. All reads
 * advance one cursor, so each test calls read_text, read_long, read_integer or read_byte in the
 * order its text lays fields out, and at_end turns true once the last byte is consumed. The file
 * also checks where the last field began, the optional trace of RecordFields, and the two keyword
 * searches.
 */
#include "description_text/field_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace railscen {
namespace {

// Reads every field as text, numbers included, until the input is used up.
std::vector<std::string> all_text_fields(std::string_view text) {
    FieldReader reader(text);
    std::vector<std::string> fields;
    while (!reader.at_end()) fields.push_back(reader.read_text());
    return fields;
}

TEST(FieldReader, TextFieldsEndAtCommasAndLineEndsWithBlanksTrimmed) {
    using V = std::vector<std::string>;
    EXPECT_EQ(all_text_fields("[generale]\r\nsabbia,    100\r\n"),
              (V{"[generale]", "sabbia", "100"}));
    // A lone "\n" and a lone "\r" each end a line too, and blanks inside a field stay.
    EXPECT_EQ(all_text_fields("a b ,  c\nd\re"), (V{"a b", "c", "d", "e"}));
    // A line end at the very start yields one empty field before "x".
    EXPECT_EQ(all_text_fields("\r\nx"), (V{"", "x"}));
    // Quotes keep the comma inside the field, and the blanks after the closing quote are dropped.
    EXPECT_EQ(all_text_fields("\"one, two\"  , three"), (V{"one, two", "three"}));
}

struct QuotedCase {
    const char* text;
    std::vector<std::int64_t> numbers;  // empty: the first read fails
};

TEST(FieldReader, QuotedNumbersAreReadBetweenTheirQuotes) {
    const QuotedCase cases[] = {
        {"\"90\"\r\n", {90}},
        {"\"1200\" ,  \" -3 \"\r\n", {1200, -3}},  // blanks inside, blanks before the comma
        {"\"12\" cm, 5\r\n", {12, 5}},             // text after the closing quote is skipped
        {"\"\", 7", {0, 7}},                       // empty reads as 0
        {"\"4\r\n5\", 6", {}},                     // a line end inside is not a blank
        {"\"9 0\"", {}},
        {"\"- 3\"", {}},
        {"\"abc\"", {}},
    };
    // An empty numbers list expects the first read_long to throw; otherwise each number is read in
    // order, and at_end afterwards shows the trailing line end was consumed with the last field.
    for (const QuotedCase& c : cases) {
        FieldReader reader(c.text);
        if (c.numbers.empty()) {
            EXPECT_THROW(reader.read_long(), ReadFailure) << c.text;
            continue;
        }
        for (const std::int64_t n : c.numbers) EXPECT_EQ(reader.read_long(), n) << c.text;
        EXPECT_TRUE(reader.at_end()) << c.text;
    }
}

TEST(FieldReader, NumbersMaySeparateByBlanksCommasOrBoth) {
    // The run of blanks between 16, 39 and 30 separates them just as a comma would, and the line
    // end after the trailing blank is consumed so that "x" is read from the next line.
    FieldReader reader("orologio,    16              39            30 \r\nx");
    EXPECT_EQ(reader.read_text(), "orologio");
    EXPECT_EQ(reader.read_integer(), 16);
    EXPECT_EQ(reader.read_integer(), 39);
    EXPECT_EQ(reader.read_integer(), 30);
    EXPECT_EQ(reader.read_text(), "x");
    EXPECT_TRUE(reader.at_end());

    FieldReader commas("16,39 , 30\r\n");
    EXPECT_EQ(commas.read_long(), 16);
    EXPECT_EQ(commas.read_long(), 39);
    EXPECT_EQ(commas.read_long(), 30);
    EXPECT_TRUE(commas.at_end());
}

TEST(FieldReader, EmptyNumericFieldsReadAsZero) {
    FieldReader reader("30,  0,  ,  ,  ,  0\r\n");
    std::vector<std::int32_t> values;
    for (int i = 0; i < 6; ++i) values.push_back(reader.read_long());
    EXPECT_EQ(values, (std::vector<std::int32_t>{30, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(reader.at_end());
    // A comma right before the line end gives one more field, read as 0, and the next read_text
    // starts on the following line.
    FieldReader at_line_end("5,\r\nnext");
    EXPECT_EQ(at_line_end.read_long(), 5);
    EXPECT_EQ(at_line_end.read_long(), 0);
    EXPECT_EQ(at_line_end.read_text(), "next");
}

TEST(FieldReader, SignsAndRanges) {
    struct Case {
        std::string text;
        std::int64_t expected;  // INT64_MIN: a failure
    };
    // INT64_MIN only marks a case as expected to fail; no case expects that value.
    const std::int64_t kFails = INT64_MIN;
    const Case longs[] = {{"-2000", -2000},
                          {"+7", 7},
                          {" 2147483647 ", 2147483647},
                          {"-2147483648", -2147483648LL},
                          {"2147483648", kFails},
                          {"99999999999999999999", kFails},
                          {"12a", kFails},
                          {"-", kFails},
                          {"1.5", kFails},
                          {"\"5\"", 5}};
    for (const Case& c : longs) {
        FieldReader reader(c.text);
        if (c.expected == kFails) {
            EXPECT_THROW(reader.read_long(), ReadFailure) << c.text;
        } else {
            EXPECT_EQ(reader.read_long(), c.expected) << c.text;
        }
    }
    // read_integer accepts the 16-bit range and read_byte 0 to 255, while read_long above accepts
    // the 32-bit range: 2147483647 passes, 2147483648 fails.
    EXPECT_EQ(FieldReader("-32768").read_integer(), -32768);
    EXPECT_THROW(FieldReader("32768").read_integer(), ReadFailure);
    EXPECT_EQ(FieldReader("255").read_byte(), 255);
    EXPECT_THROW(FieldReader("256").read_byte(), ReadFailure);
    EXPECT_THROW(FieldReader("-1").read_byte(), ReadFailure);
}

TEST(FieldReader, EndOfFileHoldsOnceTheLastByteIsRead) {
    FieldReader reader("[fine]\r\n");
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(reader.read_text(), "[fine]");
    EXPECT_TRUE(reader.at_end());
    EXPECT_THROW(reader.read_text(), ReadFailure);
    EXPECT_THROW(reader.read_long(), ReadFailure);

    // Without a closing line end the last number still reads and ends the input.
    FieldReader no_line_end("a,5");
    no_line_end.read_text();
    EXPECT_EQ(no_line_end.read_long(), 5);
    EXPECT_TRUE(no_line_end.at_end());
}

TEST(FieldReader, KnowsWhereTheLastFieldBegan) {
    FieldReader reader("[generale]\r\nsegnale,    800,   1\nx");
    reader.read_text();
    reader.read_text();
    EXPECT_EQ(reader.field_line(), 2);
    EXPECT_EQ(reader.field_column(), 1);
    reader.read_long();
    EXPECT_EQ(reader.field_line(), 2);
    // "segnale," takes columns 1 to 8 and four blanks follow, so "800" begins at column 13.
    EXPECT_EQ(reader.field_column(), 13);
    reader.read_long();
    reader.read_text();
    EXPECT_EQ(reader.field_line(), 3);
    EXPECT_EQ(reader.line_text(2), "segnale,    800,   1");
    // A line number past the input gives an empty line text.
    EXPECT_EQ(reader.line_text(9), "");
}

TEST(FieldReader, TracesTheFieldsItReadsAsWritten) {
    FieldReader reader("montagna,  +26100  41000\t,\"A, B\"\r\n 7");
    std::vector<RecordField> fields;
    reader.read_text();  // not traced
    reader.trace_into(&fields);
    reader.read_long();
    // The failing read is still traced, with its raw text and no number.
    EXPECT_THROW(reader.read_long(), ReadFailure);  // "41000\t": a tab where a blank belongs
    reader.read_text();
    reader.read_byte();
    reader.trace_into(nullptr);
    ASSERT_EQ(fields.size(), 4u);
    // Columns are 1-based: "+26100" starts at 12 after "montagna," and two blanks, and "A, B" is
    // placed at 27, the column of its opening quote.
    const std::vector<std::tuple<std::string, int, int, std::optional<std::int64_t>>> expected = {
        {"+26100", 1, 12, 26100},
        {"41000\t", 1, 20, std::nullopt},
        {"A, B", 1, 27, std::nullopt},
        {"7", 2, 2, 7}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(std::tuple(fields[i].text, fields[i].line, fields[i].column, fields[i].number),
                  expected[i])
            << i;
    }
}

TEST(KeywordSearch, ModesDifferOnlyInCase) {
    EXPECT_TRUE(contains_any_case("LUNGHEZZA PERCORSO", "lunghezza"));
    // contains_exact is case-sensitive and also finds the keyword inside a longer word.
    EXPECT_FALSE(contains_exact("Progressiva chilometrica uno", "progressiva"));
    EXPECT_TRUE(contains_exact("xprogressivax", "progressiva"));
}

}  // namespace
}  // namespace railscen
