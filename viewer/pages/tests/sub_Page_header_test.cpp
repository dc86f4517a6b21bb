/*
 * Checks how the page header is written to tmpEntPage.HTM from the entPage.HTM template, the
 * catalogue rows and the current position. The fixture seeds one page that resolves completely,
 * and the tests after the first remove or spoil one ingredient before calling Build_Page_Header.
 * Results come back partly as the file and partly through the global sub_Declare, so the file,
 * LastPage, Position.SNUM, PagePrintBlock and LastErrNumber are looked at together.
 */
#include "sub_Page_fixture.h"
#include "sub_Page_header.h"

#include "sub_Declare.h"
#include "test_paths.h"

namespace pagetest {
namespace {

class PageHeader : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The template mixes CRLF with one bare LF, repeats a placeholder and holds a raw E9 byte.
        // The bare LF line is expected back ending in CRLF, with E9 written as the eacute entity.
        testsupport::writeFile(data / "entPage.HTM",
                               "<html><body>\r\n"
                               "<p>%LANG% %SMODEL% %GROUP% %SGROUP%%NUMRUB%</p>\r\n"
                               "<p>%LIBSGROUP% / %LIBSGROUP% \xE9</p>\n"
                               "<p>%LIBAF%</p>\r\n"
                               "</body></html>");
        auto &pos = sub_Declare.Position;
        pos.SMOD = "a1";
        pos.SGRP = "35x";
        pos.RUB = "rub001";
        insert(*lang, "T_PG", {{"NUMLIGNE", 1}, {"NUMPAGE", "A1   2 35x001"}, {"MAJ", "2003-04-05"}});
        // Page 35x001 lies between 35x000 and 35x009, so this row supplies SNUM 4, which in turn
        // selects the T_SGRP label below.
        insert(*lang, "T_PG_SGRP", {{"SMOD", "A1"}, {"GRP", 2}, {"SGRP", "35x"}, {"SNUM", 4},
                                    {"NUMPAGE1", "A1   2 35x000"}, {"NUMPAGE2", "A1   2 35x009"}});
        insert(*lang, "T_SGRP", {{"GRP", 2}, {"SGRP", "35x"}, {"SNUM", 4}, {"LIB", "Freins & <disques>"}});
    }
    std::string headerPage() { return testsupport::readFile(work / "tmpEntPage.HTM"); }
};

TEST_F(PageHeader, FillsTemplateAndPrintBlock)
{
    const std::string path = sub_Page::Build_Page_Header();
    EXPECT_EQ(path, sub_Declare.TempDir + "/tmpEntPage.HTM");
    EXPECT_EQ(sub_Declare.LastPage, path);
    EXPECT_EQ(sub_Declare.Position.SNUM, "4");
    EXPECT_EQ(sub_Declare.LastErrNumber, 0);
    expectGolden("header.htm", headerPage());
    expectGolden("header_print_block.htm", sub_Declare.PagePrintBlock);
}

TEST_F(PageHeader, DefaultsWithoutRows)
{
    lang->execute("DELETE FROM T_PG");
    // The 0 becomes SNUM 1, and since the T_SGRP row has SNUM 4 the label comes out empty.
    lang->execute("UPDATE T_PG_SGRP SET SNUM=0");
    sub_Page::Build_Page_Header();
    EXPECT_EQ(sub_Declare.Position.SNUM, "1");
    EXPECT_NE(headerPage().find("<p>FR&nbsp; A1 2 35X001</p>\r\n"), std::string::npos) << headerPage();
    EXPECT_NE(headerPage().find("<p> /  &eacute;</p>\r\n"), std::string::npos) << "no label for SNUM 1";
}

TEST_F(PageHeader, SuffixedSubGroupFindsNoSubGroupRow)
{
    sub_Declare.Position.SGRP = "35x.4";
    sub_Page::Build_Page_Header();
    EXPECT_EQ(sub_Declare.Position.SNUM, "1");
    EXPECT_NE(headerPage().find(" 35X.4001</p>"), std::string::npos) << headerPage();
    EXPECT_NE(headerPage().find("2003/04/05"), std::string::npos) << "the page code keeps the first three characters";
}

TEST_F(PageHeader, MissingTemplateLeavesAnEmptyPageAndNoPrintBlock)
{
    sub_Declare.PagePrintBlock = "rows of the page before";
    // Old text goes in first, so an empty file afterwards proves the call itself cleared it.
    testsupport::writeFile(work / "tmpEntPage.HTM", "page before");
    std::filesystem::remove(data / "entPage.HTM");
    EXPECT_EQ(sub_Page::Build_Page_Header(), sub_Declare.TempDir + "/tmpEntPage.HTM");
    EXPECT_EQ(sub_Declare.LastErrNumber, 53);
    EXPECT_EQ(headerPage(), "");
    EXPECT_EQ(sub_Declare.PagePrintBlock, "");
}

TEST_F(PageHeader, NullLabelEndsBeforeThePage)
{
    // The null raises error 94 before the output file is touched, though the print block has
    // already been cleared.
    lang->execute("UPDATE T_SGRP SET LIB=NULL");
    sub_Declare.LastPage = "previous";
    sub_Declare.PagePrintBlock = "rows of the page before";
    testsupport::writeFile(work / "tmpEntPage.HTM", "page before");
    EXPECT_EQ(sub_Page::Build_Page_Header(), "");
    EXPECT_EQ(sub_Declare.LastErrNumber, 94);
    EXPECT_EQ(sub_Declare.LastPage, "previous");
    EXPECT_EQ(sub_Declare.PagePrintBlock, "");
    // The file LastPage may still name stays.
    EXPECT_EQ(headerPage(), "page before");
}

} // namespace
} // namespace pagetest
