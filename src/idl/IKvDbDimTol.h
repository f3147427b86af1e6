// The tolerance value objects that a dimension owns: the common dual interface IKvDbDimTol, the deviation
// interfaces IKvDbDimDevTolBase and IKvDbDimDevTol, the zone-code, fit and angle interfaces, the type and
// output-form codes, and the class ids of the four coclasses (stored in the owning dimension's record).
//
// A dimension holds one object, lets it append its tolerance to the dimension text as library markup
// (AddTolText, AddAngTolText), asks it for a plain tolerance string (GetTolString), clones and copies it, and
// writes it into its own record after the object's class id (Save / Load). The objects hold no reference to
// their dimension: every text operation takes the dimension style it formats with.
//
// Flags are 16-bit automation booleans. An alternate flag (i_vbAltTol, i_vbAlt) that is not 0 selects the
// style's alternate tolerance precision and unit; exactly -1 also multiplies the deviations by its
// alternate scale.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"

struct IStream;
struct IKvDimStyle;

// Kinds of tolerance object, as GetType answers them.
enum eTolTypeCode : LONG {
    kTolTypeDev = 0,   // CKvDbDimDevTol, deviations
    kTolTypeSym = 1,   // CKvDbDimSymTol, a tolerance-zone code with its deviations
    kTolTypeAssem = 2, // CKvDbDimAssemTol, a fit
    kTolTypeAng = 3,   // CKvDbDimAngTol, an angle tolerance
};

// Output forms, the values of OutForm.
enum eTolOutForm : SHORT {
    kTolOutCode = 0,         // the code only
    kTolOutDev = 1,          // the deviations
    kTolOutDevParen = 2,     // the deviations in parentheses
    kTolOutCodeDevParen = 3, // the code followed by the deviations in parentheses
    kTolOutLimits = 4,       // the two limit sizes in place of the deviations (zone code only)
};

struct IKvDbDimTol : IDispatch {
    PRAVEL_UUID(IKvDbDimTol, "{8F87C48B-A571-4A4B-A93F-9F9A28EC4E0B}");

    // The output form (eTolOutForm); the setter refuses the forms its class does not offer with
    // E_INVALIDARG and keeps its form.
    virtual HRESULT get_OutForm(SHORT* o_psOutForm) = 0;
    virtual HRESULT put_OutForm(SHORT i_sOutForm) = 0;
    // Entered by the user: -1 or 0; the setter stores -1 as set and 0 as clear and ignores other values.
    virtual HRESULT get_IsUserTol(VARIANT_BOOL* o_pvbUserTol) = 0;
    virtual HRESULT put_IsUserTol(VARIANT_BOOL i_vbUserTol) = 0;
    // eTolTypeCode.
    virtual HRESULT GetType(LONG* o_plType) = 0;
    // Replace *io_pbsText by a new string: the old text with the tolerance markup appended (the old string is
    // freed). S_FALSE and the text unchanged when the object's form gives nothing.
    virtual HRESULT AddTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) = 0;
    // The same with the deviations in degrees.
    virtual HRESULT AddAngTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) = 0;
    // The tolerance as a plain string (a new BSTR owned by the caller).
    virtual HRESULT GetTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAltTol) = 0;
    // A new object of the same class with the same data (one reference, owned by the caller).
    virtual HRESULT Clone(IKvDbDimTol** o_ippTol) = 0;
    // Copies another tolerance object's data into this one through its interfaces; S_FALSE when the source
    // is of another kind (then only OutForm and IsUserTol are copied).
    virtual HRESULT CopyFrom(IKvDbDimTol* i_ipTol) = 0;
    // The object's own record; Load fails with the stream's error, the object unchanged, on a short or
    // damaged record.
    virtual HRESULT Save(IStream* i_ipStream) = 0;
    virtual HRESULT Load(IStream* i_ipStream) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

protected:
    ~IKvDbDimTol() = default;
};

// Nominal size and the two signed deviations, of the deviation and zone-code objects.
struct IKvDbDimDevTolBase : IKvDbDimTol {
    PRAVEL_UUID(IKvDbDimDevTolBase, "{0859146A-BD26-4314-B66B-AB769EED243E}");

    virtual HRESULT get_BaseVal(double* o_pdBaseVal) = 0;
    virtual HRESULT put_BaseVal(double i_dBaseVal) = 0;
    virtual HRESULT get_UpTol(double* o_pdUpTol) = 0;
    virtual HRESULT put_UpTol(double i_dUpTol) = 0;
    virtual HRESULT get_DownTol(double* o_pdDownTol) = 0;
    virtual HRESULT put_DownTol(double i_dDownTol) = 0;

protected:
    ~IKvDbDimDevTolBase() = default;
};

// The deviation tolerance (OutForm 1 or 2).
struct IKvDbDimDevTol : IKvDbDimDevTolBase {
    PRAVEL_UUID(IKvDbDimDevTol, "{5F36AABA-0BA7-4A24-8BAB-8140182A37EB}");

    // Stores the three values, then the form (a refused form is ignored); S_OK.
    virtual HRESULT SetPara(double i_dBaseVal, double i_dUpTol, double i_dDownTol, SHORT i_iOutForm) = 0;
    // The deviations as an angle string in the style's angle unit.
    virtual HRESULT GetAngTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAlt) = 0;

protected:
    ~IKvDbDimDevTol() = default;
};

// A tolerance given by its zone code ("H7") with the nominal size and the zone's deviations.
struct IKvDbDimSymTol : IKvDbDimDevTolBase {
    PRAVEL_UUID(IKvDbDimSymTol, "{1FD107E5-B6A3-4335-A6D3-0271D5AD920C}");

    // A copy of the code; the setter refuses a null string with E_INVALIDARG.
    virtual HRESULT get_Symbol(BSTR* o_pbsSymbol) = 0;
    virtual HRESULT put_Symbol(BSTR i_bsSymbol) = 0;
    // Sets BaseVal, UpTol, DownTol, Symbol and OutForm in this order, ignoring refusals; S_OK.
    virtual HRESULT SetPara(double i_dBaseVal, BSTR i_bsSymbol, double i_dUpTol, double i_dDownTol,
                            SHORT i_iOutForm) = 0;

protected:
    ~IKvDbDimSymTol() = default;
};

// A fit: the hole zone code over the shaft zone code.
struct IKvDbDimAssemTol : IKvDbDimTol {
    PRAVEL_UUID(IKvDbDimAssemTol, "{D24EDC76-12C9-4EC3-A63F-543415A874B5}");

    virtual HRESULT get_BaseVal(double* o_pdBaseVal) = 0;
    virtual HRESULT put_BaseVal(double i_dBaseVal) = 0;
    // Basis of the fit system and kind of fit: stored, copied and saved, not interpreted.
    virtual HRESULT get_Norm(SHORT* o_psNorm) = 0;
    virtual HRESULT put_Norm(SHORT i_sNorm) = 0;
    // Copies of the codes; the setters refuse a null string with E_INVALIDARG.
    virtual HRESULT get_HoleSym(BSTR* o_pbsHoleSym) = 0;
    virtual HRESULT put_HoleSym(BSTR i_bsHoleSym) = 0;
    virtual HRESULT get_AxisSym(BSTR* o_pbsAxisSym) = 0;
    virtual HRESULT put_AxisSym(BSTR i_bsAxisSym) = 0;
    virtual HRESULT get_AssemType(SHORT* o_psAssemType) = 0;
    virtual HRESULT put_AssemType(SHORT i_sAssemType) = 0;
    // Calls the five setters in this order, ignoring refusals; S_OK.
    virtual HRESULT SetPara(double i_dBaseVal, SHORT i_iNorm, BSTR i_bsHoleSym, BSTR i_bsAxisSym,
                            SHORT i_iAssemType) = 0;

protected:
    ~IKvDbDimAssemTol() = default;
};

// The two deviations of an angle, each in whole degrees, minutes and seconds (signed).
struct IKvDbDimAngTol : IKvDbDimTol {
    PRAVEL_UUID(IKvDbDimAngTol, "{C18885EC-5128-4684-A941-95F34049B20A}");

    virtual HRESULT get_UpDeg(SHORT* o_psValue) = 0;
    virtual HRESULT put_UpDeg(SHORT i_sValue) = 0;
    virtual HRESULT get_UpMin(SHORT* o_psValue) = 0;
    virtual HRESULT put_UpMin(SHORT i_sValue) = 0;
    virtual HRESULT get_UpSec(SHORT* o_psValue) = 0;
    virtual HRESULT put_UpSec(SHORT i_sValue) = 0;
    virtual HRESULT get_DownDeg(SHORT* o_psValue) = 0;
    virtual HRESULT put_DownDeg(SHORT i_sValue) = 0;
    virtual HRESULT get_DownMin(SHORT* o_psValue) = 0;
    virtual HRESULT put_DownMin(SHORT i_sValue) = 0;
    virtual HRESULT get_DownSec(SHORT* o_psValue) = 0;
    virtual HRESULT put_DownSec(SHORT i_sValue) = 0;
    // Sets the six parts in this order; S_OK.
    virtual HRESULT SetPara(SHORT i_iUpDeg, SHORT i_iUpMin, SHORT i_iUpSec, SHORT i_iDownDeg,
                            SHORT i_iDownMin, SHORT i_iDownSec) = 0;
    virtual HRESULT GetAngTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAlt) = 0;

protected:
    ~IKvDbDimAngTol() = default;
};

inline constexpr CLSID CLSID_KvDbDimDevTol =
    pravel::com::GuidLiteral("{58F36DA0-DD58-49C2-9AAB-AE71B69084A7}");
inline constexpr CLSID CLSID_KvDbDimSymTol =
    pravel::com::GuidLiteral("{95FBBA61-F9BD-4840-AB90-5CA1084910B2}");
inline constexpr CLSID CLSID_KvDbDimAssemTol =
    pravel::com::GuidLiteral("{6DD08E89-C4EB-4227-A647-22CF9B1CED92}");
inline constexpr CLSID CLSID_KvDbDimAngTol =
    pravel::com::GuidLiteral("{F66EE0F2-398B-43EC-9F39-67CFE86A8D76}");
