#pragma once

namespace sub_Page {

// True while the drawing shown was taken out of a sub-model archive: the print
// then converts its copy <TempDir>/tmpDessin.TIF.
inline bool DrawingFromZip = false;

} // namespace sub_Page
