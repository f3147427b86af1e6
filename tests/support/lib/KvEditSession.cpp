#include "tests/support/lib/KvEditSession.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/layout/CKvGlyphSelection.h"

namespace {

constexpr unsigned kCoordinateSteps = 64;

void Mouse(CKvGlyphSelection& selection, char16_t op, char16_t cx, char16_t cy, double& lastX) {
    CKvGlyphCompChapter* chapter = selection.GetChapter();
    double x = 0.0;
    double y = 0.0;
    chapter->GetRootPos(x, y);
    const double step = chapter->GetTxtHeight() * 0.5;
    x += static_cast<double>(cx % kCoordinateSteps) * step;
    y -= static_cast<double>(cy % kCoordinateSteps) * step;
    if (op == u'@')
        selection.LBtnDown(x, y, true);
    else
        selection.LMouseMove(x, y, lastX, y);
    lastX = x;
}

} // namespace

void KvRunEditSession(CKvGlyphSelection& selection, std::u16string_view script, bool entity) {
    double lastX = 0.0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char16_t unit = script[i];
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || unit == u' ') {
            selection.KeyInsert(unit, 0);
            continue;
        }
        switch (unit) {
        case u'<':
            selection.KeyBackSpace();
            break;
        case u'>':
            selection.KeyDelete();
            break;
        case u'|':
            selection.KeyEnter();
            break;
        case u'[':
            selection.MoveLeft(0, SELTYPE_IP);
            break;
        case u']':
            selection.MoveRight(0, SELTYPE_IP);
            break;
        case u'^':
            selection.MoveUp(0, SELTYPE_IP);
            break;
        case u'_':
            selection.MoveDown(0, SELTYPE_IP);
            break;
        case u'{':
            selection.MoveLeft(0, SELTYPE_EXT);
            break;
        case u'}':
            selection.MoveRight(0, SELTYPE_EXT);
            break;
        case u'H':
            selection.KeyHome(SELTYPE_IP);
            break;
        case u'E':
            selection.KeyEnd(SELTYPE_IP);
            break;
        case u'A':
            selection.SelectAll();
            break;
        case u'C':
            selection.Copy();
            break;
        case u'X':
            selection.Cut();
            break;
        case u'P':
            selection.Paste();
            break;
        case u'B':
            selection.GenClipBoardInfo();
            break;
        case u'I':
            if (!selection.GetClipBoardGlyphs().empty())
                selection.AddClipBoardGlyphToChapter(selection.GetClipBoardGlyphs().front());
            break;
        case u'F':
            selection.KeyInsertFraction(CString(u"1"), CString(u"2"), 0.5, 3);
            break;
        case u'S':
            selection.KeyInsertSuper(CString(u"2"), CString(), 0);
            break;
        case u'D':
            selection.KeyInsertDeviation(CString(u"+1"), CString(u"-1"), 0.5, 0);
            break;
        case u'T': {
            TolGlyphInfo info;
            info.dBaseVal = 20.0;
            info.sBaseVal = CString(u"20");
            info.sUpTol = CString(u"+0.1");
            info.sDownTol = CString(u"-0.1");
            selection.KeyInsertTol(info);
            break;
        }
        case u'R': {
            RoughGlyphInfo info;
            info.sUpVal = CString(u"3.2");
            selection.KeyInsertRough(info);
            break;
        }
        case u'G':
            selection.EditFraction(CString(u"3"), CString(u"4"), 0.5, 3, nullptr);
            break;
        case u'K':
            selection.SetAttribute(GAID_COLOR, CComVariant(static_cast<ULONG>(0x0000FF)));
            break;
        case u'Z':
            selection.UpdateforChange(GAID_HEIGHT, CComVariant(10.0));
            break;
        case u'Q': {
            GlyphAtt att;
            selection.GetChapter()->GetAllAttribute(att);
            CComVariant name(att.sCFontName.GetString());
            selection.UpdateforChange(GAID_EFONTNAME, name);
            break;
        }
        case u'Y':
            if (entity)
                selection.ChangeAlignMode(1);
            break;
        case u'J':
            if (entity)
                selection.ChangeFitMode(0);
            break;
        case u'@':
        case u'~':
            if (i + 2 < script.size()) {
                Mouse(selection, unit, script[i + 1], script[i + 2], lastX);
                i += 2;
            }
            break;
        case u'M':
            if (entity)
                selection.AddModify();
            break;
        case u'-':
            if (entity && selection.Undo() != 0)
                selection.RefreshTextandCtl();
            break;
        case u'+':
            if (entity && selection.Redo() != 0)
                selection.RefreshTextandCtl();
            break;
        default:
            break;
        }
    }
}
