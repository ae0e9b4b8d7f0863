#ifndef ZARNOVEL_UI_INSTRUCTION_TEXT_H_
#define ZARNOVEL_UI_INSTRUCTION_TEXT_H_

#include <QStringView>
#include <array>

namespace zarnovel {

// The built-in instructions, one paragraph per entry, spaces exactly as they
// are shown (lines 2 and 5 end with a space; 4, 6 and 9 are a single space).
inline constexpr std::array<QStringView, 10> kInstructionText = {
    u"Das Gehirn liest anders.",
    u"Gemäß einer Studie des englischen Sprachwissenschaftlers Brodmir Orbelkamp ist es offenbar "
    u"nicht wichtig, in welcher Reihenfolge die Buchstaben in einem Wort angeordnet sind. Das "
    u"Einzige, was wichtig ist, ist, dass der erste und der letzte Buchstabe an der richtigen "
    u"Position sind. ",
    u"Erzeugen Sie mit diesem Programm eigene Texte und testen Sie es.",
    u" ",
    u"Schreiben Sie in das obere Textfeld den Text, den Sie in der Schreibweise ändern möchten. "
    u"Benutzen Sie zuvor die Schaltfläche „Löschen oben“. ",
    u" ",
    u"Der Text kann auch aus der Zwischenablage ins obere Textfeld kopiert werden.",
    u"Danach klicken Sie auf die Schaltfläche „Konvert“ und der gewandelte Text erscheint im "
    u"unteren Textfeld.",
    u" ",
    u"Bei jedem Klick auf die Schaltfläche „Konvert“ wird eine neue Variante erzeugt.",
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_INSTRUCTION_TEXT_H_
