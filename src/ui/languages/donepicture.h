#pragma once

#include <QPixmap>

// The picture of the "DONE!" box: three laughing smiley faces giving a thumbs-up, 140 by 118
// pixels on a transparent background.
QPixmap DonePicture();
