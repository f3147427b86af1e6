// The content splitter of the text along a curve: library markup cut into the items that become one
// character text each. A percent code ("%%c", "%%d", "%%p", "%%x" written "%c", "%%" ...) and a markup
// group ("{\F...}", "{\S...}" ...) travel as one item; the line switches \L \O \M (and \l \o \m) are folded
// into every following character item, so that each character carries its own over-, mid- and underline.
#pragma once

#include <string>
#include <vector>

namespace pravel::entity {

// Items in content order. A group opened by "{\" and a group letter without its closing "}" is one item
// that runs to the end of the content.
std::vector<std::u16string> KvSplitCurveTextContent(const std::u16string& i_sContent);

} // namespace pravel::entity
