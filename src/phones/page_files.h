// The phone page's files, built into the game from the page folder: the server hands
// them out from memory and never reads the file system.
#pragma once

struct page_file {
    const char* path;           // the file's name in the page folder, e.g. "phone.js"
    const char* type;           // its Content-Type
    const unsigned char* data;  // its bytes
    unsigned size;
};

extern const page_file page_files[];
extern const unsigned page_file_count;
