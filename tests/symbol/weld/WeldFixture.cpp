#include "tests/symbol/weld/WeldFixture.h"

const KvWeldText kWeldTexts[13] = {
    {"UpRightText1", &IKvWeld::get_UpRightText1, &IKvWeld::put_UpRightText1},
    {"UpLeftText", &IKvWeld::get_UpLeftText, &IKvWeld::put_UpLeftText},
    {"DownLeftText", &IKvWeld::get_DownLeftText, &IKvWeld::put_DownLeftText},
    {"UpRightText2", &IKvWeld::get_UpRightText2, &IKvWeld::put_UpRightText2},
    {"DownRightText1", &IKvWeld::get_DownRightText1, &IKvWeld::put_DownRightText1},
    {"DownRightText2", &IKvWeld::get_DownRightText2, &IKvWeld::put_DownRightText2},
    {"UpMiddleText", &IKvWeld::get_UpMiddleText, &IKvWeld::put_UpMiddleText},
    {"DownMiddleText", &IKvWeld::get_DownMiddleText, &IKvWeld::put_DownMiddleText},
    {"Caption", &IKvWeld::get_Caption, &IKvWeld::put_Caption},
    {"UpSpace", &IKvWeld::get_UpSpace, &IKvWeld::put_UpSpace},
    {"DownSpace", &IKvWeld::get_DownSpace, &IKvWeld::put_DownSpace},
    {"UpTextInSymbol", &IKvWeld::get_UpTextInSymbol, &IKvWeld::put_UpTextInSymbol},
    {"DownTextInSymbol", &IKvWeld::get_DownTextInSymbol, &IKvWeld::put_DownTextInSymbol},
};
