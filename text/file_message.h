#ifndef ZARNOVEL_TEXT_FILE_MESSAGE_H_
#define ZARNOVEL_TEXT_FILE_MESSAGE_H_

// How the filter's and the window's messages name a file and say why it
// could not be read or written.

#include <string>
#include <string_view>

namespace zarnovel {

// A file name as the shell would need it, left bare where that is safe:
// quoted in '...' (or "..." around a lone apostrophe) when it holds blanks or
// shell characters, with control characters and bytes that are not UTF-8
// escaped as $'\n' or $'\033', so that a name cannot start a line of its own
// or move the cursor in a message.
std::string QuotedName(std::string_view name);

// The German text for an errno value, as from open, read, fstat or write;
// "Systemfehler Nr. N" for any other value. Never the system's own text,
// which is English in the environments the filter runs in.
std::string ErrorText(int error);

// What follows "ungültiges UTF-8" in the message for a file that is not
// UTF-8: how to convert it, from the encoding old German texts mostly have.
inline constexpr std::string_view kWindows1252Hint =
    "(ältere Texte sind oft Windows-1252; umwandeln mit: iconv -f WINDOWS-1252 -t UTF-8 DATEI "
    "> NEU)";

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_FILE_MESSAGE_H_
