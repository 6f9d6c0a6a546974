#pragma once

#include "framework/base/ImageLib.h"

#include <cstdint>
#include <string>
#include <vector>

// The generated pictures of the sample data. Every picture a player can see carries its own
// name in letters at least 12 pixels high, and its colour says what kind of thing it is, so a
// screen built from sample data shows what is where and what can be clicked.

// What a picture stands for on the screen.
enum class PictureKind
{
    Scenery,        // something to look at: its own colour, the name across its middle
    Background,     // a game screen's background: one flat colour, the name in the top left corner
                    // (in lines no wider than 190 pixels), clear of the HUD along the bottom
    MenuBackground, // a menu screen's background: as a background, the name in the bottom right
                    // corner, clear of the player's name at the top left
    Panel,          // a frame or bar that buttons sit on: the name in its top left corner
    HudBar,         // a bar of the HUD along the bottom edge: as a panel, the name in its bottom left
                    // corner, below the ring and the progress bar the HUD draws over its top
    InventoryBar,   // the HUD's inventory bar: as a HUD bar, its name in the least letters in the top
                    // right corner, on a strip above the cells, clear of the items and of the
                    // portrait a message shows over the HUD's left corner
    Object,         // a thing in a scene the player clicks: green
    Item,           // a thing the player picks up and uses: gold
    Button,         // a button: blue
    ButtonFace,     // a button picture several buttons share: blue, no name (the scene labels each)
    Exit,           // a way out of a scene, a pointer or an arrow: red
    Backdrop,       // a frame a message is written on, or a track a thumb slides along: a panel without
                    // a name, so no text lies on text
    Glow,           // a glow or highlight over something else: a faint white rim, the middle clear, so
                    // the name of what it lights stays legible; no name
    Progress,       // a bar that fills its frame as something progresses: faint white, no name; one
                    // high enough for a line of the least letters is lit only along its top and
                    // bottom edges, so its frame's name across the middle stays legible
    Fill,           // a plain black picture stretched over an area: no name
    Moving,         // a thing the screen turns or moves across its edges (a wheel, a creature, the
                    // sky): its own colour with a light bar along its top, so its turn shows; no
                    // name, which would turn with it or slide off the screen
    Pointer,        // the arrow a tutorial or hint turns towards what it points at: red, its top end a
                    // tip (the end it points with), its name across its shaft, turning with it; the
                    // arrow fills the foot of a taller picture whose top part is clear, so that its
                    // tip stops short of the point it aims at
    BoardArrow,     // an arrow a board lays over a cell to show a move the player clicks: red, its top
                    // end a tip, only its rim drawn and the middle clear, so the name of the cell
                    // under it stays legible whichever way the board turns it; no name
    Cursor,         // the mouse pointer's picture, drawn centred on the pointer: its name in a box
                    // above the middle, a small cross at the middle, the rest clear, so that an
                    // item held under the pointer shows
};

// The least height of a name's letters.
constexpr int kLeastLetterHeight = 12;

// Where a picture's name is written: across its middle, along the middle of its top or bottom
// edge, or in a corner (a thing a tutorial's arrow points at writes it where the arrow does not
// come).
enum class NamePlace
{
    Middle,
    TopLeft,
    BottomLeft,
    BottomRight,
    TopRight,
    Top,
    Bottom
};

// A picture of the kind, `width` x `height`, showing `name` (a thing, an item, a button, a way out
// or scenery at `place`, a panel in the corner `place` names; the other kinds where their kind
// writes it).
// `nameWidth`, when given, is the width of the part of the picture the name is fitted into.
ImageLib::ImagePtr KindPicture(PictureKind kind, const std::string& name, int width, int height,
                               NamePlace place = NamePlace::Middle, int nameWidth = 0);

// A picture of the kind in two halves, each with its own name: `upright` across the upper half and
// `turned` upside down across the lower one, so a half turn of the picture shows `turned` upright
// on top (a thing that turns shows which way it faces). Both names turn with the picture.
ImageLib::ImagePtr TwoWayPicture(PictureKind kind, const std::string& upright, const std::string& turned, int width,
                                 int height);

// A square picture of the kind, `size` pixels, with its name written four times, once along each
// edge, each copy upright when the screen turns that edge to the top: a thing the screen turns a
// quarter at a time (the trap's explorer and fire figure) shows its name upright whichever way it
// faces. The name list gives each line the turn it reads upright at.
ImageLib::ImagePtr FourWayPicture(PictureKind kind, const std::string& name, int size);
// The width of the band along each edge a four-way picture writes its name in: a line of the least
// letters with its margins; the middle within the bands is the picture's own.
constexpr int kFourWayBand = 23;

// A scenery picture showing its name (the kind of most generated pictures).
ImageLib::ImagePtr NamedPicture(const std::string& name, int width, int height);

// One colour everywhere with the name written over it; each pixel keeps the picture's alpha, so
// a picture whose alpha decides where it is hit is hit exactly as before the name was written.
ImageLib::ImagePtr NamedSolid(const std::string& name, int width, int height, std::uint32_t argb);

// Writes the name across the middle of a picture (white letters on a dark band), keeping every
// pixel's alpha.
void WriteName(ImageLib::Image& image, const std::string& name);
// Writes the name as WriteName does, at `place`: fitted into the picture, or into the corner box of
// `boxWidth` x `boxHeight` when one is given (0: the whole picture).
void WriteNameAt(ImageLib::Image& image, const std::string& name, NamePlace place, int boxWidth = 0,
                 int boxHeight = 0);

// The least width (at least `width`) at which the name fits on a picture in letters of the least
// height; the least height likewise.
int WidthToShowName(const std::string& name, int width);
int HeightToShowName(int height);

// Where a picture's name was written: the box of each line's dark band, in the picture's pixels,
// and whether the name shows whole (false when it runs off the picture's edge: a picture too small
// for even the smallest letters of its name's last part).
struct WrittenName
{
    struct Line
    {
        int x;
        int y;
        int width;
        int height;
        // How far the screen turns the picture clockwise (degrees) for the line to read upright.
        int turn = 0;
    };
    std::vector<Line> lines;
    // The words written, the lines joined by blanks.
    std::string words;
    bool whole = true;
    // Written along a picture the screen turns on purpose (a pointer): the name turns with it.
    bool turns = false;
};

// The name last written on the picture by the writers above, if any and if its lines still show
// (a window cleared over a line, or pixels drawn over it, hide it); null for a picture without one.
const WrittenName* FindWrittenName(const ImageLib::Image& image);
// Forgets the picture's name (its pixels are about to go).
void ForgetWrittenName(const ImageLib::Image& image);

// The list of where the pictures show their names, written beside the packs: one line per picture,
// "<path in the pack>|<1 whole, 0 not, t whole and turning with its picture>|<x>,<y>,<width>,<height>;...|<words>"
// (a box per line of the name, then the words written); a line that reads upright only once the
// screen turns the picture carries that turn, "<x>,<y>,<width>,<height>@<degrees clockwise>".
constexpr const char* kNameListFile = "PictureNames.txt";
std::string NameListLine(const std::string& path, const WrittenName& written);

// The kind a picture alive was drawn as (KindPicture, TwoWayPicture), so the list beside the packs
// can say which pictures are drawn as things to click; null for a picture drawn otherwise or
// changed in size since.
const PictureKind* FindPictureKind(const ImageLib::Image& image);
// Forgets the picture's kind (it is listed, or a new picture takes the memory of one gone).
void ForgetPictureKind(const ImageLib::Image& image);

// The list of what kind of thing each picture shows, written beside the packs: one line per
// picture drawn as a kind, "<path in the pack>|<kind>", the kind in words ("thing" for an object of
// a scene to click, "scenery", "way out", "item", "button", ...).
constexpr const char* kKindListFile = "PictureKinds.txt";
std::string KindListLine(const std::string& path, PictureKind kind);

// Makes the rectangle of a picture see-through, for what the screen draws below it.
void ClearWindow(ImageLib::Image& image, int x, int y, int width, int height);

// One colour everywhere, no name: for alpha masks, which are never seen on their own.
ImageLib::ImagePtr Solid(int width, int height, std::uint32_t argb);

// A glint a particle effect scatters: a pale four-pointed star `size` x `size`, bright in the
// middle and fading along its points, clear elsewhere; no name (a particle is too small and too
// brief to carry one).
ImageLib::ImagePtr SparklePicture(int size);

// A bat flying across the screen, `cels` frames side by side in `width` x `height`: a dark body
// with two pale eyes and its wings, raised in the even frames and lowered in the odd ones; no name
// (it flies in and out over the screen's edges).
ImageLib::ImagePtr BatPicture(int width, int height, int cels);

// A stroke through a word: a dark red line two pixels thick along the middle of `width` x
// `height`, clear above and below; no name (it lies over the word it strikes).
ImageLib::ImagePtr StrikeLinePicture(int width, int height);
