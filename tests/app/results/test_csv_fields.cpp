// The CSV's own field forms: quoting and the instants written by hand,
// against Qt's reading of them.
#include "app/results/csv_fields.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(CsvFieldsTest, QuotedOnlyWhereRfc4180AsksForIt)
{
    const struct {
        const char* field;
        const char* written;
    } cases[] = {
        {"", ""},
        {"1499.83", "1499.83"},
        {"gate, opened", "\"gate, opened\""},
        {"the \"cold\" probe", "\"the \"\"cold\"\" probe\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendCsvField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
    }
}

// Against CSV injection (OWASP): a text a spreadsheet would evaluate gets
// a single quote in front; one it reads as a number or as text stays as
// the user wrote it.
TEST(CsvFieldsTest, TextThatWouldBeAFormulaOpensAsText)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"=1+2", "'=1+2"},
        {"=HYPERLINK(\"http://x\",\"click\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"click\"\")\""},
        {"@SUM(1,2)", "\"'@SUM(1,2)\""},
        {"+1+2", "'+1+2"},
        {"-1+2", "'-1+2"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"+cmd", "'+cmd"},
        {"-foo", "'-foo"},
        {"- item", "'- item"},
        {"-5 V, 10 mA", "\"'-5 V, 10 mA\""},
        {"-5 V+1", "'-5 V+1"},
        {"\t=1+2", "'\t=1+2"},
        {"\r=1+2", "\"'\r=1+2\""},
        {"\xEF\xBC\x9D" "1+2", "'\xEF\xBC\x9D" "1+2"}, // a full-width equals sign
        {"-", "'-"},
        // Read as written: numbers, a number and words, and text that starts otherwise.
        {"-5 V bias", "-5 V bias"},
        {"+3.5 dB gain", "+3.5 dB gain"},
        {"-40 \xC2\xB0" "C soak", "-40 \xC2\xB0" "C soak"},
        {"-5", "-5"},
        {"+.5", "+.5"},
        {"-1e-3 A offset", "-1e-3 A offset"},
        {"sample heated", "sample heated"},
        {" =1+2", " =1+2"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendCsvText(out, c.text);
        EXPECT_EQ(out, c.written) << c.text;
    }
}

// Across a leap day, a century's end and the epoch itself, and on both sides
// of a change of summer time, the text reads back as the same instant.
TEST(CsvFieldsTest, InstantsReadBackToTheMillisecond)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    LocalInstants local(berlin);
    LocalInstants east(QTimeZone(5 * 3600 + 45 * 60)); // Nepal: three quarters of an hour
    LocalInstants west(QTimeZone(-3 * 3600 - 30 * 60));
    const char* instants[] = {"1970-01-01T00:00:00.000Z", "2000-02-29T23:59:59.999Z", "2024-02-29T12:00:00.001Z",
                              "2026-03-29T00:59:59.999Z", "2026-03-29T01:00:00.000Z", "2026-10-25T00:59:59.500Z",
                              "2026-10-25T01:00:00.000Z", "2026-12-18T01:02:03.456Z", "2100-03-01T00:00:00.000Z"};
    for (const char* instant : instants) {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(instant), Qt::ISODateWithMs);
        ASSERT_TRUE(at.isValid()) << instant;
        std::string utc;
        AppendUtcInstant(utc, at.toMSecsSinceEpoch());
        EXPECT_EQ(utc, instant);
        for (LocalInstants* zone : {&local, &east, &west}) {
            std::string text;
            zone->Append(text, at.toMSecsSinceEpoch());
            const QDateTime back = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
            EXPECT_EQ(back.toMSecsSinceEpoch(), at.toMSecsSinceEpoch()) << text << " for " << instant;
            EXPECT_EQ(text.size(), 29u) << text; // always with its offset, never "Z"
        }
    }
    std::string summer, winter;
    local.Append(summer, QDateTime::fromString("2026-03-29T01:00:00.000Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
    local.Append(winter, QDateTime::fromString("2026-10-25T01:00:00.000Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
    EXPECT_EQ(summer, "2026-03-29T03:00:00.000+02:00");
    EXPECT_EQ(winter, "2026-10-25T02:00:00.000+01:00");
}

} // namespace
} // namespace vesk
