// The fixture of the roughness symbol's tests: the frame layout fixture's host, fonts, text style, piece
// reader and fixed text metrics (a character 0.6 h wide, a text h high), a roughness style of text height h
// (scale 1, legs H1 and H2, the fixture's text style, arrows of 2.5), and roughness symbols made through the
// class factory.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvSymbolStyles.h"
#include "src/idl/IKvDbDimRough.h"
#include "src/symbol/rough/CKvDbDimRough.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

class KvRoughTest : public KvFrameLayoutTest {
protected:
    CComPtr<IKvRoughStyle> RoughStyle(double i_dH = 3.5, double i_dH1 = 5.0, double i_dH2 = 11.0,
                                      double i_dArrow = 2.5) const;
    // A new symbol from the class factory, valid (so that it saves), measured with the fixed metrics, with
    // the style (when given) and the tip at (x, y).
    CComPtr<IKvDbDimRough> NewRough(IKvRoughStyle* i_ipStyle, double i_dX = 0.0, double i_dY = 0.0) const;
    CComPtr<IKvColor> NewColorOf(LONG i_lRgb) const;
    static CKvDbDimRough& Impl(IKvDbDimRough* i_ipRough);
    static XYZ CalcOf(IKvDbRefPt* i_ipPt);
    static XYZ TipOf(IKvDbDimRough* i_ipRough);
};
