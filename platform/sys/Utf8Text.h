// UTF-8, the program's text: checking it, and making any text that comes from outside valid UTF-8
// before it reaches the question model, so that no writer can ever put invalid bytes into a file.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace lf::sys
{

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The text cut to at most limit bytes without splitting a character (the whole text when it is short
// enough).
std::string CutOnCharacter(std::string_view text, std::size_t limit);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// The character a Windows-1252 byte stands for. The five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) give the control characters of the same number, so they survive a round trip.
char32_t Windows1252CodePoint(unsigned char byte);

// Makes text valid UTF-8 in place; true when anything changed. Valid sequences stay as they are. A
// sequence of the right shape that encodes a surrogate or a value above U+10FFFF (what a character
// reference such as "&#xD800;" decodes to) becomes one U+FFFD. Every other byte that starts no valid
// sequence is read as Windows-1252, the way a whole file without a declared encoding is read.
bool MakeValidUtf8(std::string& text);

// The same for every name and value in an XML tree (element and attribute names, attribute values,
// text and CDATA); walks without recursion, so any nesting depth is safe. True when anything changed.
bool MakeXmlTextsValidUtf8(pugi::xml_node root);

// True for a character that XML 1.0 forbids or discourages, which no file this program writes holds: the
// control characters other than tab, line feed and carriage return (U+0000 to U+001F, U+007F to U+009F),
// the surrogates, the noncharacters (U+FDD0 to U+FDEF and the last two of every plane, U+FFFE and U+FFFF
// among them) and numbers past U+10FFFF.
bool IsCharacterXmlCannotHold(char32_t cp);

// Replaces, in valid UTF-8 text, every character that XML 1.0 cannot hold or discourages
// (IsCharacterXmlCannotHold) by U+FFFD; true when any was. Strict readers refuse a whole file that holds a
// control character, raw or as a character reference.
bool ReplaceCharactersXmlCannotHold(std::string& text);

// The same for every text, CDATA section and attribute value of an XML tree whose texts are valid UTF-8;
// walks without recursion. True when anything changed.
bool ReplaceCharactersXmlCannotHoldInTree(pugi::xml_node root);

// The one road of every XML file the program writes to what XML 1.0 holds: every character of the subtree
// that XML 1.0 forbids or discourages (IsCharacterXmlCannotHold) becomes U+FFFD, in texts and attribute
// values and in the XML or HTML texts the file carries as CDATA sections, whose own character references
// their readers decode ("&#1;" inside a stored rich text). Strict readers then read the whole file. The
// subtree's texts are valid UTF-8.
void KeepToCharactersXmlHolds(pugi::xml_node root);

// The number of a character reference whose digits start at at, hexadecimal or decimal: the position
// after the last digit (at itself when none stands there). The number stops growing once it is past
// U+10FFFF, so a long one never wraps round to a character.
std::size_t ReadCharacterReferenceNumber(std::string_view text, std::size_t at, bool hex, char32_t& number);

// The XML text with every numeric character reference the XML library decodes ("&#65;", "&#x41;") that
// names character 0 or a number past U+10FFFF rewritten as the reference to U+FFFD; CDATA sections,
// comments and processing instructions stay as they are. The library writes a 0 into the value, which
// then ends there, and wraps larger numbers round to another character. Empty when the text holds no
// such reference.
std::string ReplaceXmlReferencesToNoCharacter(std::string_view xml);

// The XML text with every numeric character reference the XML library decodes that names a character
// IsCharacterXmlCannotHold holds rewritten as the reference to U+FFFD, where
// ReplaceXmlReferencesToNoCharacter would rewrite it; empty when the text holds no such reference. For an XML
// text kept inside another document (a stored rich text inside a book), whose references its own readers
// decode.
std::string ReplaceXmlReferencesXmlCannotHold(std::string_view xml);

} // namespace lf::sys
