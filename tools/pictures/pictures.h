// The pictures of "K5PCX.Dat", drawn by our own code: one file per screen adds its pictures to
// the list, and the archive is assembled from the list in its order.
//
// Every picture is drawn at its place on a screen-sized canvas (screen coordinates throughout) and
// cut out with Canvas::cut, so the drawing code reads like the screen it belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelpo::pictures {

struct DrawnPicture {
    std::string name;
    int x = 0, y = 0;  // where the program shows it (the help popup's at a popup placed at 0, 0)
    std::vector<uint8_t> pcx;
};
using PictureList = std::vector<DrawnPicture>;

void addPlayScreen(PictureList& out);      // K5Mask01
void addPanel(PictureList& out);           // K5Mask02
void addBottomBand(PictureList& out);      // K5Mask03
void addSmallPictures(PictureList& out);   // K5Mask06, 07, 10, 11, 40 .. 48
void addAnalysisScreen(PictureList& out);  // K5Mask04, 16, 17
void addDatabaseScreen(PictureList& out);  // K5Mask08, 15
void addResultPanels(PictureList& out);    // K5Mask20 .. 28
void addHelpPopup(PictureList& out);       // K5Mask32
void addHelpPages(PictureList& out);       // K5MASK61, 62, 81, 82

// Every picture, in archive order.
PictureList drawAllPictures();

// The archive bytes of those pictures; empty (with a reason) if they do not make one.
std::vector<uint8_t> buildArchive(const PictureList& pictures, std::string* error = nullptr);

}  // namespace kelpo::pictures
