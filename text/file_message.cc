/*
 * Builds the two variable parts of a German message about a file: its name in shell quoting and
 * the reason behind an errno value. QuotedName first walks the name with ShownLength to choose
 * between the bare, the double-quoted and the piecewise form, and walks it again only to write the
 * last of these. ErrorText looks the number up in kErrorTexts and falls back on a numbered text.
 * Neither keeps state between calls.
 */
#include "text/file_message.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <utility>

namespace zarnovel {

namespace {

// Every value that open(2), read(2), fstat(2) and write(2) document, and a
// few that network file systems and sockets add.
constexpr std::pair<int, std::string_view> kErrorTexts[] = {
    {EACCES, "keine Berechtigung"},
    {EAGAIN, "Ressource vorübergehend nicht verfügbar"},
    {EBADF, "ungültiger Dateideskriptor"},
    {EBUSY, "Gerät oder Ressource belegt"},
    {ECONNRESET, "Verbindung von der Gegenseite zurückgesetzt"},
    {EDESTADDRREQ, "Zieladresse erforderlich"},
    {EDQUOT, "Speicherkontingent überschritten"},
    {EEXIST, "Datei existiert bereits"},
    {EFAULT, "ungültige Adresse"},
    {EFBIG, "Datei zu groß"},
    {EINTR, "Systemaufruf unterbrochen"},
    {EINVAL, "ungültiges Argument"},
    {EIO, "Ein-/Ausgabefehler"},
    {EISDIR, "ist ein Verzeichnis"},
    {ELOOP, "zu viele Ebenen symbolischer Verknüpfungen"},
    {EMFILE, "zu viele offene Dateien"},
    {ENAMETOOLONG, "Dateiname zu lang"},
    {ENFILE, "zu viele offene Dateien im System"},
    {ENODEV, "kein solches Gerät"},
    {ENOENT, "Datei nicht gefunden"},
    {ENOMEM, "zu wenig Arbeitsspeicher"},
    {ENOSPC, "kein Platz mehr auf dem Gerät"},
    {ENOTCONN, "keine Verbindung"},
    {ENOTDIR, "ein Teil des Pfades ist kein Verzeichnis"},
    {ENXIO, "kein solches Gerät oder keine solche Adresse"},
    {EOPNOTSUPP, "Operation nicht unterstützt"},
    {EOVERFLOW, "Wert zu groß für den Datentyp"},
    {EPERM, "keine Berechtigung"},
    {EPIPE, "die Gegenseite der Pipe ist geschlossen"},
    {EROFS, "Dateisystem nur lesbar"},
    {ESTALE, "veralteter Dateizugriff (NFS)"},
    {ETIMEDOUT, "Zeitüberschreitung"},
    {ETXTBSY, "Programmdatei ist in Benutzung"},
};

// Bytes that stand bare in a shell word; '#' and '~' only after the first.
bool IsBare(char c, bool first) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // At the start of a word the shell reads # as a comment and ~ as a home directory: #x gets
  // quotes, a~b#c does not.
  if (c == '#' || c == '~') return !first;
  return std::string_view("%+,-./:=@^_").find(c) != std::string_view::npos;
}

// Characters that "..." would not keep as they are.
bool SpecialInDoubleQuotes(char c) {
  return std::string_view("$`\\\"!").find(c) != std::string_view::npos;
}

// How a byte is written inside $'...'.
void AppendEscape(std::uint8_t byte, std::string& out) {
  // Pairs of a letter and the byte it stands for: a newline matches at index 7 and takes its n
  // from index 6.
  constexpr std::string_view kNamed = "a\ab\bt\tn\nv\vf\fr\r";
  for (std::size_t i = 0; i < kNamed.size(); i += 2) {
    if (static_cast<char>(byte) == kNamed[i + 1]) {
      out += '\\';
      out += kNamed[i];
      return;
    }
  }
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

// The length of the character at `at` if it may be shown as it is: a
// printable ASCII byte, or a printable character in valid UTF-8; 0 if its
// bytes must be escaped.
std::size_t ShownLength(std::string_view name, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(name[at]);
  if (byte < 0x80) return byte >= 0x20 && byte != 0x7F ? 1 : 0;
  const auto* s = reinterpret_cast<const std::uint8_t*>(name.data());
  auto i = static_cast<std::int32_t>(at);
  UChar32 c;
  U8_NEXT(s, i, static_cast<std::int32_t>(name.size()), c);
  // u_isprint also refuses format characters, such as those that reverse the direction of text.
  if (c < 0 || !u_isprint(c)) return 0;
  return static_cast<std::size_t>(i) - at;
}

}  // namespace

std::string QuotedName(std::string_view name) {
  if (name.empty()) return "''";
  bool bare = true, escapes = false, apostrophe = false, double_quotable = true;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t shown = ShownLength(name, i);
    if (shown == 0) {
      bare = false;
      escapes = true;
      ++i;
      continue;
    }
    // Longer characters touch no flag, so printable non-ASCII text can stay bare.
    if (shown == 1) {
      bare &= IsBare(name[i], i == 0);
      apostrophe |= name[i] == '\'';
      double_quotable &= !SpecialInDoubleQuotes(name[i]);
    }
    i += shown;
  }
  if (bare) return std::string(name);
  if (apostrophe && !escapes && double_quotable) {
    std::string out = "\"";
    out += name;
    out += '"';
    return out;
  }

  // Starting inside '...' means that a name beginning with a tab opens with an empty pair, as in
  // ''$'\t''b'.
  enum { kOutside, kQuoted, kEscaped } state = kQuoted;
  std::string out = "'";
  // Closes what is open before opening the next piece; adjoining pieces form one shell word, and a
  // run of escapes shares one $'...'.
  auto enter = [&](auto next, std::string_view opening) {
    if (state == next) return;
    if (state != kOutside) out += '\'';
    out += opening;
    state = next;
  };
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t shown = ShownLength(name, i);
    if (shown == 0) {
      enter(kEscaped, "$'");
      AppendEscape(static_cast<std::uint8_t>(name[i]), out);
      // One byte only: the trail bytes left of an unprintable character are ill-formed by
      // themselves and get their own escapes, so U+0085 gives \302\205.
      ++i;
    } else if (name[i] == '\'') {
      // No apostrophe can stand inside '...', so it goes outside as \' and the next character
      // reopens the quotes.
      if (state != kOutside) out += '\'';
      out += "\\'";
      state = kOutside;
      ++i;
    } else {
      enter(kQuoted, "'");
      out.append(name.substr(i, shown));
      i += shown;
    }
  }
  if (state != kOutside) out += '\'';
  return out;
}

std::string ErrorText(int error) {
  // A linear search, so the table needs no order by value.
  const auto* found =
      std::ranges::find(kErrorTexts, error, &std::pair<int, std::string_view>::first);
  if (found != std::end(kErrorTexts)) return std::string(found->second);
  return "Systemfehler Nr. " + std::to_string(error);
}

}  // namespace zarnovel
