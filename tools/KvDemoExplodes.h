// KvDemoExplodes: the demonstration sheet's section of text explodes, below the layouts: for each kind of
// explode a text on the left and, beside it, what the same text explodes into (rows, part texts with a
// fraction bar, stroke polylines, the AutoCAD form, the process-planning rows, the pieces of one font each).
// The pieces' rows are outlined in green; the source texts stay as they were.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbText.h"

#include <cstddef>

namespace KvDemoExplodes {

// The section's place on the sheet: its outline runs from (5, kBottom) to (195, kTop).
inline constexpr double kTop = -459.0;
inline constexpr double kBottom = -549.0;

// The section's rows, top down; the text of row i at (x, y), read by the reader its markup belongs to (null
// when it could not be made or there is no such row), and what that text explodes into by the row's kind.
std::size_t RowCount();
CComPtr<IKvDbText> MakeRowText(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, std::size_t i_iRow,
                               double i_dX, double i_dY);
CComPtr<IKvDbEntColl> ExplodeRowText(IKvDbText* i_ipText, std::size_t i_iRow);

// Makes the texts, explodes them and draws the section; false when a text could not be made.
bool Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice);

} // namespace KvDemoExplodes
