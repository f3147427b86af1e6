// The measures of strings set in temporary texts, kept for the texts that ask for the same string again
// (every deviation and fraction of a drawing measures its few strings anew otherwise). An entry is keyed by
// the string, the height, the area factor and every property of the text style that a layout reads; the
// cache is emptied when the font engine's fonts change and when it is full.
#pragma once

#include "platform/com/CString.h"

#include <string>

struct IKvTxtStyle;
struct KvTextMeasure;

struct KvStringMeasureKey {
    std::u16string Text;
    double Height = 0.0;
    double AreaFactor = 0.0;
    bool HasStyle = false;
    std::u16string EFontName, CFontName; // folded: fonts are found regardless of case
    double EWidFac = 0.0, CWidFac = 0.0, ObliqueAng = 0.0, XIntFac = 0.0, YIntFac = 0.0, StyleHeight = 0.0;
    double Indent = 0.0;

    static KvStringMeasureKey Of(const CString& i_sText, double i_dHeight, double i_dAreaFactor,
                                 IKvTxtStyle* i_ipStyle);
    bool operator==(const KvStringMeasureKey&) const = default;
};

class KvStringMeasureCache {
public:
    // True with the kept measure when the key has one.
    static bool Find(const KvStringMeasureKey& i_Key, KvTextMeasure& o_Measure);
    // Keeps a measure of something laid out (a string that measured to nothing is not kept).
    static void Keep(KvStringMeasureKey i_Key, const KvTextMeasure& i_Measure);
    static void Reset();
    // How many strings were kept since the process started (the cache's misses that laid a string out).
    static unsigned long KeptCount();
};
