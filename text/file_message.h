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

}  // namespace zarnovel

#endif  // ZARNOVEL_TEXT_FILE_MESSAGE_H_
