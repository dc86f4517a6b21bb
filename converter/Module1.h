#pragma once

#include "image_converter.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The drawing converter's path, command and progress routines.
namespace Module1 {

// The part of path after its last folder separator ('/' or '\'); the whole
// text when it has none.
std::string Get_FileName(const std::string &path);

// path with a '/' added unless it already ends with a folder separator; an
// empty text gives "/".
std::string Add_Backslash(const std::string &path);

// Where a converted drawing goes: the destination root, the first three
// characters of the file's name as folder, and the name less its last four
// characters (point and extension) with ".gif".
struct OutputPlace {
    std::string folder; // root and group, without a trailing separator
    std::string file;   // folder, '/', base name and ".gif"
};

// The output place of source under root; false when the file's name is too
// short to give a base name (four characters or fewer).
bool Output_Place(const std::string &source, const std::string &root, OutputPlace &place);

// True when size reads as a geometry of whole pixels: "W", "WxH", "Wx" or "xH".
bool Valid_Size(const std::string &size);

// The image converter: the program folder's convert, else the install
// folder's, else "convert" for a search of PATH.
std::filesystem::path Converter_Program();

// The converter's run: the input read as a TIFF drawing, then the
// shrink-only size limit and the colour limit, then the output written as
// GIF whatever its name; both names taken as literal files.
platform::ImageConversion Convert_Args(const std::filesystem::path &input, const std::string &size,
                                       const std::filesystem::path &output);

// The first line of the converter's error output that says its input is
// damaged (cut short, corrupt, unreadable data), as First_Message gives a
// line; empty when none does. Other warnings, such as tags the reader does
// not know, do not count.
std::string Damage_Warning(const std::string &messages);

// What is wrong with the TIFF drawing file, checked with the TIFF reader:
// a strip or tile that lies beyond the end of the file or does not decode,
// a directory that cannot be read; empty when the whole picture reads.
std::string Drawing_Damage(const std::filesystem::path &file);

// The converter's own first message line, without its program name and its
// source place (" @ error/..."); empty when it wrote none.
std::string First_Message(const std::string &messages);

// i of n as a percentage with two integer and two decimal digits, between
// parentheses: " (33.33%)". A half hundredth rounds up.
std::string Progress_Text(std::int64_t i, std::int64_t n);

// The time left once done of total files took elapsed: elapsed x (total -
// done) / done as "hh:mm:ss", rounded to the second; hours go past 23.
std::string Time_Left(std::chrono::milliseconds elapsed, std::int64_t done, std::int64_t total);

// "Temps : <seconds> secondes" for a listing that started and ended at these
// clock readings (seconds since midnight); a listing across midnight counts
// the day's wrap.
std::string Listing_Time(float startSeconds, float endSeconds);

} // namespace Module1
