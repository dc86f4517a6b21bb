/*
 * Saves the generated pages after each step of a walk and checks them against the record left by
 * the same walk on the other form. The two walks share no memory, only a folder per form under one
 * walk path. The constructor empties this form's folder, each record() adds a numbered step folder
 * with folder names and edition name made neutral, and finish() writes a marker and then compares.
 * The marker holds the identity of the run, so a record left by another run is not taken for this
 * one's counterpart.
 */
#include "walk_pages.h"

#include "browser.h"
#include "files.h"
#include "sub_Commun_html.h"
#include "sub_Declare.h"
#include "test_paths.h"
#include "vbstring.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Marker file at the top of a form's record, written by finish() alone. Its text is the run's
// identity, and it is taken out of the file lists before they are compared.
constexpr const char *kComplete = "complete";

struct WalkName {
    fs::path walk;       // suite/test, the same for the walk on either form
    std::string own;     // an edition's name on the Jet form (XP_Jet), or empty
    std::string shared;  // that edition's name on the SQLite form (XP)
};

// The current test's name without its form of the disc ("/Jet", "/SQLite" or
// the "_Jet" of an edition's name).
WalkName walkName()
{
    // A name without a slash is taken whole, since npos + 1 is 0. For the test "Pages/XP_Jet",
    // last is "XP_Jet", own becomes "XP_Jet", shared "XP" and the walk ends in "Pages/XP", the
    // same folder that "Pages/XP" itself gets.
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test->name();
    const std::string last = name.substr(name.rfind('/') + 1);
    WalkName names;
    if (last == formName(DiscForm::Jet) || last == formName(DiscForm::Sqlite)) {
        name.resize(name.rfind('/'));
    } else if (last.ends_with("_Jet")) {
        names.own = last;
        names.shared = last.substr(0, last.size() - 4);
        name.resize(name.size() - 4);
    }
    names.walk = fs::path(test->test_suite_name()) / name;
    return names;
}

// What two records must share to be compared: the run that started this test
// program (the parent process and its start time) and the program itself.
std::string runIdentity()
{
    const pid_t parent = ::getppid();
    const std::string stat = testsupport::readFile(fs::path("/proc") / std::to_string(parent) / "stat");
    // The program name stands in parentheses and may itself hold spaces or a ")", so the fields
    // are counted from after the last ")". An empty text leaves field empty.
    std::istringstream fields(stat.substr(std::min(stat.size(), stat.rfind(')') + 1)));
    std::string field;
    // After the name: the state is field 3, the start time field 22.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    std::error_code ec;
    // The write time of the running executable tells a rebuilt test program from the earlier one.
    // With ec, a failure gives a fixed time instead of an exception.
    const auto built = fs::last_write_time("/proc/self/exe", ec).time_since_epoch().count();
    return std::to_string(parent) + " " + field + " " + std::to_string(built);
}

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // An empty text is found at every position, so the loop would not end. record() relies on
    // this, as the own name is empty except for an edition named with "_Jet".
    if (from.empty())
        return;
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The forms a page may give a folder's text: as a value made safe for the
// page, with its letters as references, or as it is; each also as a page
// names a file (its "%", "?", "#" escaped).
std::vector<std::string> pageForms(const std::string &text)
{
    std::vector<std::string> forms;
    // Encode_Html changes its argument in place, hence the copies. A folder name with nothing to
    // escape gives equal forms, and the repeated passes then find nothing.
    for (const std::string &name : {platform::pagePath(text), text}) {
        std::string safe = orva::escapeHtml(name);
        std::string lettersToo = safe;
        sub_Commun::Encode_Html(lettersToo);
        std::string plainLetters = name;
        sub_Commun::Encode_Html(plainLetters);
        forms.insert(forms.end(), {lettersToo, safe, plainLetters, name});
    }
    return forms;
}

std::string excerpt(const std::string &bytes, std::size_t at)
{
    // The test against 60 keeps the unsigned subtraction from wrapping. For a difference at byte
    // 100 the excerpt covers bytes 40 to 199.
    const std::size_t from = at < 60 ? 0 : at - 60;
    return "..." + bytes.substr(from, 160) + "...";
}

} // namespace

WalkPages::WalkPages(DiscForm form, fs::path stage)
    : m_form(form), m_stage(std::move(stage))
{
    const WalkName names = walkName();
    m_walk = testsupport::artifactsDir("pages") / names.walk;
    m_ownName = names.own;
    m_sharedName = names.shared;
    // Clears the old marker along with the old pages, so a walk that fails halfway leaves no
    // record that looks complete. The other form's folder is left alone, since it may already hold
    // this run's pages.
    fs::remove_all(recordOf(m_form));
    fs::create_directories(recordOf(m_form));
}

fs::path WalkPages::recordOf(DiscForm form) const
{
    return m_walk / formName(form);
}

void WalkPages::record(const std::string &step, const std::vector<std::string> &only)
{
    const auto picked = [&only](const fs::path &file) {
        const std::string name = platform::ucase(file.filename().string());
        return only.empty() || std::any_of(only.begin(), only.end(),
                                           [&](const std::string &o) { return platform::ucase(o) == name; });
    };
    if (sub_Declare.TempDir.empty())
        return;
    const fs::path work = platform::pathFromText(sub_Declare.TempDir);
    char number[16];
    // The number keeps steps in order and apart even when two share a name: a first step "menu"
    // goes to "001-menu". Both forms must therefore record the same steps in the same order.
    std::snprintf(number, sizeof number, "%03d-", ++m_steps);
    const fs::path folder = recordOf(m_form) / (number + step);
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(work, ec)) {
        if (!entry.is_regular_file() || platform::ucase(entry.path().extension().string()) != ".HTM" ||
            !picked(entry.path()))
            continue;
        std::string page = testsupport::readFile(entry.path());
        // The work folder is replaced first: if it lies below the stage, replacing the stage's
        // path first would leave its own path unrecognisable.
        for (const auto &[place, token] : {std::pair(sub_Declare.TempDir, "%WORK%"),
                                            std::pair(platform::textFromPath(m_stage), "%STAGE%")})
            for (const std::string &written : pageForms(place))
                replaceAll(page, written, token);
        // Comes after the folders, because a path that holds the edition's name would no longer
        // match once that name was changed.
        replaceAll(page, m_ownName, m_sharedName);
        testsupport::writeFile(folder / entry.path().filename(), page);
    }
}

void WalkPages::finish()
{
    const std::string run = runIdentity();
    const fs::path done = recordOf(m_form) / kComplete;
    // Written under another name and then renamed, so a walk running at the same time cannot read
    // a half-written marker.
    fs::path partial = done;
    partial += ".partial";
    testsupport::writeFile(partial, run);
    fs::rename(partial, done);

    const DiscForm otherForm = m_form == DiscForm::Jet ? DiscForm::Sqlite : DiscForm::Jet;
    const fs::path other = recordOf(otherForm);
    // Since each walk writes its own marker before it reads the other's, two that end together
    // cannot both miss the comparison. Without a matching marker the test ends here with no
    // failure.
    if (testsupport::readFile(other / kComplete) != run) {
        std::printf("The pages are compared by the %s walk: it has not passed in this run yet.\n", formName(otherForm));
        return;
    }
    std::set<std::string> mine = testsupport::filesUnder(recordOf(m_form));
    std::set<std::string> theirs = testsupport::filesUnder(other);
    mine.erase(kComplete);
    theirs.erase(kComplete);
    // A mismatch does not stop the test: the pages that both records hold are still compared
    // below.
    EXPECT_EQ(mine, theirs) << "the walks on the two forms generate other pages at their steps";
    int differences = 0;
    for (const std::string &file : mine) {
        if (!theirs.contains(file))
            continue;
        const std::string a = testsupport::readFile(recordOf(m_form) / file);
        const std::string b = testsupport::readFile(other / file);
        if (a == b)
            continue;
        // When one page is the beginning of the other, this is the length of the shorter one,
        // which excerpt() still accepts.
        const auto at = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
        // Only the first five differences are shown in detail, but all are counted for the final
        // check.
        if (++differences <= 5)
            ADD_FAILURE() << file << " differs from byte " << at << " on:\n"
                          << formName(m_form) << ": " << excerpt(a, at) << "\n"
                          << formName(otherForm) << ": " << excerpt(b, at) << "\n(" << recordOf(m_form) / file
                          << " and " << other / file << ")";
    }
    EXPECT_EQ(differences, 0) << "pages that differ between the two forms of the disc, in " << m_walk;
}
