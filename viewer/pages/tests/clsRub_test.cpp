/*
 * Runs the generator of a sub-group's page list and checks the two HTML files it leaves in the
 * work folder, the list and the shortcut list. A test fills the catalogue tables, calls run() and
 * then reads the outcome from the global sub_Declare: error number and text, last page and the
 * position as rewritten by the run. Pages are compared with golden files or boiled down to keys by
 * listLayout() and shortcutRows(). Tests with a case table rebuild the whole fixture for each
 * case, because both the tables and sub_Declare would otherwise carry over.
 */
#include "clsLevel_test.h"
#include "files.h"

#include "clsRub.h"
#include "sub_Quarvel.h"

#include <functional>

using leveltest::crlf;
using leveltest::LabelRow;
using leveltest::LevelFixture;
namespace fs = std::filesystem;

namespace {

const std::string kList = "tmpRubriques.HTM";
const std::string kShortcuts = "tmpRaccourci.HTM";
// Start of a page key: sub-model AB1, group 2, sub-group A12. Tests append three characters, so
// kCode + "002" is the key "AB1  2 A12002", whose last six characters, "A12002", identify the
// entry in the links.
const std::string kCode = "AB1  2 A12";

class RubriquePage : public LevelFixture {
public:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // The templates hold little more than the placeholders, so what a test reads back is what
        // the generator put in. This one lies in the folder of the language, the shortcut template
        // directly in the data folder.
        put("FR/Rubriques.HTM", crlf("<title>%SMODEL% %GROUP% %SGROUP% : %LIBSGROUP%</title>\n%RUBRIQUES%\n"));
        put("Raccourci.htm", crlf("<body>\n%RUBRIQUES%\n</body>\n"));
        auto &pos = sub_Declare.Position;
        pos.SMOD = "AB1";
        pos.GRP = "2";
        // The part after the point is the sub-group number: a run that uses the page range turns
        // "A12.2" into SGRP "A12" and SNUM "2".
        pos.SGRP = "A12.2";
        // High enough for the page range to be used; tests that want the pages found by prefix
        // lower it to "2.5".
        sub_Declare.DataVersion = "2.6";
        sql(*lang, "INSERT INTO T_SMOD (CODMOD, SMOD, AT) VALUES ('AB', 'AB1', 'T1')");
        // T1 is the AT of sub-model AB1 above, which ties these texts to it. The labels name an
        // attribute as X plus its code, and \xE9 is a one-byte e acute that must come out as
        // &eacute; in the page.
        sql(*lang, "INSERT INTO T_CONV (AT, ATTR, LIB) VALUES ('T1', 'CLIM', 'Climatisation'),"
                   " ('T1', 'DIESEL', 'Diesel'), ('T1', 'ESS', 'Essence \xE9t\xE9')");
    }

    // Stores the first and last page of sub-group number 2. The parameters are DbValue rather than
    // strings so that a test can store a null bound.
    void range(const platform::DbValue &first, const platform::DbValue &last)
    {
        sql(*lang, "INSERT INTO T_PG_SGRP (SMOD, GRP, SGRP, SNUM, NUMPAGE1, NUMPAGE2) VALUES ('AB1', 2, 'A12', 2, ?, ?)",
            {first, last});
    }

    void pages(std::initializer_list<const char *> numbers)
    {
        for (const char *n : numbers)
            addPageRows(kCode + n, 2);
    }

    void run()
    {
        // The error fields are global and a test may call run() twice, so they are cleared for
        // each run to report its own outcome.
        sub_Declare.LastErrNumber = 0;
        sub_Declare.LastErrText.clear();
        sub_Quarvel::RubGenerator().Lister_Rubriques();
    }

    // The rows of the shortcut list: each row's entry, '*' in front of a
    // shaded one.
    std::vector<std::string> shortcutRows() const
    {
        std::vector<std::string> rows;
        const std::string text = page(kShortcuts);
        const std::string font = "<font size=\"1\">";
        for (auto at = text.find("<td "); at != std::string::npos; at = text.find("<td ", at + 1)) {
            const bool shaded = text.compare(text.find('>', at) - 19, 19, "bgcolor=\"#FFFFA8\"") == 0 ||
                                text.substr(at, text.find('>', at) - at).find("bgcolor") != std::string::npos;
            // The entry lies between the opening font tag and the line break before the closing
            // one; the markup of the cell itself stays out of the result.
            const auto from = text.find(font, at) + font.size();
            rows.push_back((shaded ? "*" : "") + text.substr(from, text.find("\r\n</font>", from) - from));
        }
        return rows;
    }

    // The page list as "(left|right)" pairs of keys: "-" for an empty cell,
    // "nbsp" for the filler.
    std::string listLayout() const
    {
        std::string out;
        const std::string text = page(kList);
        // The width is part of the searched text so that other cells of the page are not taken for
        // list cells.
        const std::string font = "<td width=\"50%\"><font size=\"1\">";
        int cell = 0;
        for (auto at = text.find(font); at != std::string::npos; at = text.find(font, at + 1)) {
            const auto from = at + font.size();
            const std::string content = text.substr(from, text.find("\r\n</font>", from) - from);
            std::string shown = "-";
            if (content == "&nbsp;")
                shown = "nbsp";
            else if (const auto key = content.find("RUBRIQUE("); key != std::string::npos)
                shown = content.substr(key + 9, 6);
            // Cells come in reading order, so even ones open a pair and odd ones close it: a cell
            // with A12002 followed by an empty one gives "(A12002|-)".
            out += (cell % 2 == 0 ? "(" : "|") + shown + (cell % 2 == 0 ? "" : ")");
            ++cell;
        }
        return out;
    }
};

TEST_F(RubriquePage, RangeOfTheSubGroupWithItsApplicationTexts)
{
    sql(*lang, "INSERT INTO T_SGRP (GRP, SGRP, SNUM, LIB) VALUES (2, 'A12', 2, 'Freins <avant> \xE9t\xE9')");
    // Pages 001 to 005 exist but the range stops at 004 and starts at 002, so the golden files
    // also show that the outer two are left out.
    range(kCode + "002", kCode + "004");
    pages({"001", "002", "003", "004", "005"});
    // The same row twice, then a different one for the same page: a repeated label and a joined
    // one meet in a single entry.
    addLabel({kCode + "003", "Valeo", "R1", "", "", "", {"XCLIM   ", "XESS   -"}});
    addLabel({kCode + "003", "Valeo", "R1", "", "", "", {"XCLIM   ", "XESS   -"}});
    addLabel({kCode + "003", "Bosch & fils", "", "R2", "20020131", "", {"XDIESEL "}});
    addLabel({kCode + "004", "", "", "", "", "", {}, "D2002010199", ""});

    run();
    EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kList));
    // The run writes the split position back, so later pages find code and number apart.
    EXPECT_EQ(sub_Declare.Position.SGRP, "A12");
    EXPECT_EQ(sub_Declare.Position.SNUM, "2");
    expectGolden(kList, "rub_range.htm");
    expectGolden(kShortcuts, "rub_range_shortcuts.htm");
}

TEST_F(RubriquePage, DataVersionIsComparedAsText)
{
    struct Case {
        const char *version;
        bool range;
    };
    // As text "10" sorts before "2.5" because '1' is less than '2', so it counts as the older
    // version although the number is larger. "2.5" itself does not use the range, while the longer
    // "2.5.1" already does.
    const Case cases[] = {{"10", false}, {"2.5", false}, {"2.5.1", true}, {"2.6", true}, {"3", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // The framework has already called SetUp() once and will call TearDown() once more after
        // the loop, so both must bear being called twice in a row.
        SetUp();
        sub_Declare.DataVersion = c.version;
        range(kCode + "002", kCode + "003");
        pages({"001", "002", "003", "004"});
        run();
        EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
        // With the range, pages 002 and 003 and a closing empty row make 3. Without it, all four
        // pages of the prefix and the closing row make 5.
        EXPECT_EQ(shortcutRows().size(), c.range ? 3u : 5u);
        EXPECT_EQ(sub_Declare.Position.SGRP, c.range ? "A12" : "A12.2");
        TearDown();
    }
}

TEST_F(RubriquePage, SubGroupWithoutPointAndRangeNotFoundFallBackToThePrefix)
{
    // Without a point the number is taken as 1, and the stored range belongs to number 2, so the
    // lookup finds nothing. The range covers page 002 alone; had it been used by mistake, page 001
    // would be missing below.
    sub_Declare.Position.SGRP = "A12";
    range(kCode + "002", kCode + "002");
    pages({"001", "002"});
    run();
    EXPECT_EQ(sub_Declare.Position.SNUM, "1");
    EXPECT_EQ(listLayout(), "(A12002|-)(A12001|-)") << "both pages of the prefix, not the range of SNUM 2";
}

TEST_F(RubriquePage, EntriesAreLaidOutInTwoColumnsFromTheHighestKey)
{
    struct Case {
        const char *name;
        std::vector<const char *> pages;
        bool labelled;
        std::string layout;
        std::vector<std::string> shortcutKeys;
    };
    // Entries go down the left column first: with four, 004 to 002 stand left and 001 right.
    // Shortcut rows alternate between shaded and plain, starting shaded. After four entries one
    // shaded empty row follows, after five a plain and a shaded one. The pages of "Five" are added
    // out of order to show that the key decides, not the order of insertion.
    const Case cases[] = {
        {"None", {}, false, "(-|nbsp)", {"*"}},
        {"One", {"001"}, false, "(A12001|nbsp)", {"*A12001"}},
        {"OneWithLabels", {"001"}, true, "(A12001|-)(-|nbsp)", {"*A12001", "", "*"}},
        {"Four", {"001", "002", "003", "004"}, false, "(A12004|A12001)(A12003|-)(A12002|-)",
         {"*A12004", "A12003", "*A12002", "A12001", "*"}},
        {"Five", {"005", "001", "003", "002", "004"}, false, "(A12005|A12001)(A12004|-)(A12003|-)(A12002|-)",
         {"*A12005", "A12004", "*A12003", "A12002", "*A12001", "", "*"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char *n : c.pages) {
            addPageRows(kCode + n);
            if (c.labelled)
                addLabel({kCode + n, "Valeo"});
        }
        run();
        EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
        EXPECT_EQ(listLayout(), c.layout);
        std::vector<std::string> keys;
        for (const std::string &row : shortcutRows()) {
            const auto at = row.find("RUBRIQUE(");
            // Keeps the shading mark and the key, and leaves the key empty for a row without a
            // link, so the filler rows can be compared too.
            keys.push_back((row.starts_with("*") ? "*" : "") + (at == std::string::npos ? "" : row.substr(at + 9, 6)));
        }
        EXPECT_EQ(keys, c.shortcutKeys);
        TearDown();
    }
}

TEST_F(RubriquePage, PageTextsOfLabelRows)
{
    const std::string link = "<a href=\"navigation:RUBRIQUE(";
    struct Case {
        const char *name;
        std::vector<LabelRow> labels;
        std::vector<std::string> entries; // highest key first
    };
    // A label row that repeats the one before adds nothing, while a different one is joined with
    // "OU", even when it has no attribute, as Magna. When rows of page 001 are split by one of
    // page 002, the later text stands: Magna, not Valeo. With empty labels on both pages, 001 gets
    // "Sans titre" and 002 stays blank. A '-' at the end of an attribute, as in "XESS   -", gives
    // "Sauf", and the date 20020131 is shown as 31/01/2002.
    const Case cases[] = {
        {"NoLabelRows", {}, {"A12002)\">[A12002]  Sans titre", "A12001)\">[A12001]  Sans titre"}},
        {"SecondAttributeRowGetsTheWord",
         {{kCode + "001", "Valeo", "", "", "", "", {"XCLIM   "}},
          {kCode + "001", "Valeo", "", "", "", "", {"XCLIM   "}},
          {kCode + "001", "Bosch", "", "", "", "", {"XDIESEL "}},
          {kCode + "001", "Magna", "", "", "", "", {}}},
         {"A12002)\">[A12002]  Sans titre",
          "A12001)\">[A12001] Valeo  Climatisation OU Bosch  Diesel OU Magna "}},
        {"EmptyFirstPageGetsTheWordALaterOneDoesNot",
         {{kCode + "001"}, {kCode + "002"}},
         {"A12002)\">[A12002]  ", "A12001)\">[A12001]  Sans titre"}},
        {"InterruptedPageGivesOneEntryPerRun",
         {{kCode + "001", "Valeo"}, {kCode + "002", "Bosch"}, {kCode + "001", "Magna"}},
         {"A12002)\">[A12002] Bosch ", "A12001)\">[A12001] Magna "}},
        {"NegatedAttributeAndValidity",
         {{kCode + "001", "", "R1", "R2", "20020131", "E123", {"XESS   -"}}},
         {"A12002)\">[A12002]  Sans titre",
          "A12001)\">[A12001] R1 R2 De 31/01/2002            A E123                  Sauf Essence &eacute;t&eacute; "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sub_Declare.DataVersion = "2.5";
        pages({"001", "002"});
        for (const LabelRow &row : c.labels)
            addLabel(row);
        run();
        EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
        std::vector<std::string> entries;
        for (const std::string &row : shortcutRows()) {
            // Filler rows have no link and are skipped; the others are cut right after the link's
            // opening text, so an entry starts with its key.
            if (row.find(link) != std::string::npos)
                entries.push_back(row.substr(row.find(link) + link.size()));
        }
        EXPECT_EQ(entries, c.entries);
        TearDown();
    }
}

TEST_F(RubriquePage, NineHundredNinetyEightEntriesAreLaidOutAndOneMoreIsAnError)
{
    sub_Declare.DataVersion = "2.5";
    sql(*lang, "BEGIN");
    // Adding 1000 and dropping the first digit keeps the leading zeros: 7 becomes "1007" and then
    // "007".
    for (int i = 0; i < 998; ++i)
        addPageRows(kCode + std::to_string(1000 + i).substr(1));
    sql(*lang, "COMMIT");
    run();
    EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
    // 998 entries and the closing empty row.
    EXPECT_EQ(shortcutRows().size(), 999u);

    // The suffix X99 cannot collide with the numbers 000 to 997 used above, so this is really one
    // page more.
    addPageRows("AB1  2 A12" "X99");
    run();
    EXPECT_EQ(sub_Declare.LastErrNumber, 9);
    EXPECT_EQ(page(kList), "");
    // The shortcut list of the run before stays for the drawing page window.
    EXPECT_EQ(shortcutRows().size(), 999u);
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kList));
}

// The number tells the kind of failure: 94 for a null value, 53 for a file that cannot be had. The
// list is written before the shortcut list, which is why a missing shortcut template is the one
// case that still leaves a filled list.
TEST_F(RubriquePage, FailuresAreRecordedAndLeaveNoEarlierListButTheShortcuts)
{
    struct Case {
        const char *name;
        std::function<void(RubriquePage &)> arrange;
        std::int32_t number;
        bool listWritten;
    };
    const Case cases[] = {
        {"NullRangeValue", [](RubriquePage &t) { t.range(platform::DbValue::null(), kCode + "002"); }, 94, false},
        {"NullSubGroupLabel",
         [](RubriquePage &t) { t.sql(*t.lang, "INSERT INTO T_SGRP (GRP, SGRP, SNUM, LIB) VALUES (2, 'A12', 2, NULL)"); },
         94, false},
        {"MissingListTemplate", [](RubriquePage &t) { fs::remove(t.data / "FR/Rubriques.HTM"); }, 53, false},
        {"LanguageLeavingTheDataFolder", [](RubriquePage &) { sub_Declare.Position.Language = ".."; }, 53, false},
        {"MissingShortcutTemplate", [](RubriquePage &t) { fs::remove(t.data / "Raccourci.htm"); }, 53, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pages({"001"});
        // Both files are planted beforehand so that the checks below can tell a page that was
        // emptied from one that was left alone.
        testsupport::writeFile(work / kList, "an earlier sub-group's list");
        testsupport::writeFile(work / kShortcuts, "an earlier sub-group's shortcuts");
        // Runs after SetUp() and the planted files, so a case can take away a template or add a
        // bad row to an otherwise working catalogue.
        c.arrange(*this);
        run();
        EXPECT_EQ(sub_Declare.LastErrNumber, c.number);
        EXPECT_FALSE(sub_Declare.LastErrText.empty());
        EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kList));
        EXPECT_EQ(page(kList).find("A12001") != std::string::npos, c.listWritten);
        // A run that failed before its shortcut list leaves the one an open
        // drawing page window shows; one that failed writing it leaves it empty.
        EXPECT_EQ(page(kShortcuts), c.listWritten ? "" : "an earlier sub-group's shortcuts");
        if (!c.listWritten) {
            EXPECT_EQ(page(kList), "");
        }
        TearDown();
    }
}

TEST_F(RubriquePage, NullInALabelRowEndsThatPassOnly)
{
    sub_Declare.DataVersion = "2.5";
    pages({"001", "002"});
    addLabel({kCode + "002", "Valeo"});
    // The null label makes the reading of label texts fail with 94, but the pages themselves can
    // still be listed.
    all->execute("INSERT INTO T_LIB (NUMPAGE, FOUR) VALUES (?, NULL)", {kCode + "001"});
    run();
    EXPECT_EQ(sub_Declare.LastErrNumber, 94);
    const std::vector<std::string> rows = shortcutRows();
    // Stops the test here if rows are missing, since the lines below index into the vector.
    ASSERT_EQ(rows.size(), 3u);
    // Page 002 has a good label, Valeo, and still shows "Sans titre": the failed pass contributes
    // no text to either page.
    EXPECT_NE(rows[0].find("[A12002]  Sans titre"), std::string::npos);
    EXPECT_NE(rows[1].find("[A12001]  Sans titre"), std::string::npos);
}

} // namespace
