/*
 * Builds zip archives for tests with libzip, taking member names as they are given. Members are
 * only registered in the loop; their content is read when the archive is closed, so success is
 * known only after that last step.
 */
#include "zip_writer_support.h"

#include <gtest/gtest.h>

#include <zip.h>

namespace testsupport {

void writeZip(const std::filesystem::path &path, const std::vector<ZipMember> &members)
{
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A fatal assertion returns from this function, which is possible only because it returns
    // void.
    ASSERT_NE(archive, nullptr) << "cannot create " << path;
    for (const ZipMember &member : members) {
        zip_int64_t added;
        if (member.name.ends_with('/')) {
            added = zip_dir_add(archive, member.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The buffers outlive zip_close: members is the caller's.
            zip_source_t *source = zip_source_buffer(archive, member.content.data(), member.content.size(), 0);
            added = source ? zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
            // The archive takes over the source only when the add succeeds; after a failure it
            // must be freed here.
            if (added < 0 && source)
                zip_source_free(source);
        }
        EXPECT_GE(added, 0) << "cannot add " << member.name << ": " << zip_strerror(archive);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

} // namespace testsupport
