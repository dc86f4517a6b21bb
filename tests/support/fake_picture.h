#pragma once

#include "sub_Commun_busy.h"

#include <filesystem>
#include <optional>

namespace testsupport {

// A picture control (the vehicle badge): what the window did with it.
class FakePicture : public sub_Commun::PictureControl {
public:
    void setVisible(bool v) override { visible = v; }
    bool loadPicture(const std::filesystem::path &file) override
    {
        loaded = file;
        return true;
    }
    bool visible = false;
    std::optional<std::filesystem::path> loaded;
};

} // namespace testsupport
