#pragma once

#include <QPixmap>
#include <QSize>

#include <string>

// The installer's pictures, drawn: the language flags and the window's artwork.
namespace installer {

// The flag of a language code (FR, GB, DE, IT, ES); grey for any other code.
QPixmap Flag(const std::string &code, QSize size);

// The five flags on white, FR and GB above DE, IT and ES: the picture of the
// language button.
QPixmap Flags(QSize size);

// The product's artwork beside the configuration.
QPixmap Artwork(QSize size);

} // namespace installer
