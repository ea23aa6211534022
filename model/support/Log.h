// The program log "Lernfold.log": one free function that opens, appends and closes the file on every
// call, so each line is on disk before the next one is written.
#pragma once

#include <cstdint>
#include <string>

// The level of a line. Every level up to 10 is written alike (the level is not written into the line);
// a level above 10, taken as an unsigned 16-bit number, writes nothing.
enum class ELogLevel : std::uint16_t
{
    Normal = 1, // ordinary lines, the banners and nearly every fault found in the program
    Fault = 2,  // a book file that is damaged or holds something that cannot be kept
    Notice = 3, // a step worth noting that is no fault: the options stored, a picture left out
    File = 5,   // the file a book or an exchange file is read from or written to
    Trace = 6,  // the steps of a window's start and of its handlers, the book list's rebuild
};

// What a line holds; any other value writes an empty line.
enum class ELogLineKind : std::uint8_t
{
    SessionStart = 0, // the session-start banner (the text is not used)
    Text = 1,         // six blanks and the text
    DatedText = 2,    // six blanks, the date and time, the text
    SessionEnd = 3,   // the session-end line (the text is not used)
};

// Appends a line to the log. Never reports a failure.
void WriteLog(const std::string& text, ELogLevel level = ELogLevel::Normal,
              ELogLineKind kind = ELogLineKind::Text);

// The books folder the log file goes into (the option BooksDirectory as stored); empty means the
// current directory. The options object keeps it up to date.
void SetLogBooksDirectory(const std::string& folder);

// Screen width and height in pixels and its dots per inch, for the start banner; the main window sets them.
void SetLogScreenInfo(int width, int height, int dpi);
