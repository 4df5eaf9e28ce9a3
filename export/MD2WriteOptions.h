// What an MD2 output is written with, beside the export model it writes.
#pragma once

#include <string>

struct MD2WriteOptions {
    float scale = 0.03f;            // scene units per model unit: the positions are divided by it
    bool sharedBounds = false;      // one box for every frame, so that what does not move stays still
    bool glCommands = true;         // else the list is empty (a count of 0)
    std::string skinName;           // the stored skin name; empty: the skin's file name
    std::string skinFormat = "pcx"; // of the skin written beside the output: pcx, png or tga
    std::string palette;            // a PCX whose palette a PCX skin maps to; empty: one made for the image
    int skinWidth = 0;              // the skin size of the header; 0: the mesh's, else the skin image's, else 256
    int skinHeight = 0;
    unsigned threads = 1; // that the frames of a large model are packed on
};
