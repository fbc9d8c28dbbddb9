/*
 * Answers which icons belong to the options of a printer control, and which icon ids exist at all,
 * from one constant table compiled into the program. The flat records are turned once into a map
 * from keyword to icon list, which all callers in the process then share and only read. A query
 * first passes through the object's own list of changed keywords, which can send it to another
 * keyword's icons, and then searches the shared map. The list of all ids goes straight to the flat
 * records and needs neither the map nor the changed keywords. Option keys are handed out as
 * written, wildcard included, so matching an option against them is left to the caller.
 */
#include "QnIconInfo.h"

#include <algorithm>
#include <cwchar>
#include <map>

namespace {

// One row of the built-in table: one option of one keyword and the icon for it. Rows hold plain
// pointers to string literals, which live as long as the process, so nothing here is owned or
// freed. Several options may share an icon: under *QnDuplex both "Right" and "TopTop" carry 4007,
// and both rows stay in the list because their option keys differ.
struct IconRecord
{
    // The leading asterisk is part of the keyword and not a wildcard, unlike a lone "*" in the
    // option key. A lookup for "QnDuplex" without it finds nothing.
    const wchar_t* keyword;
    const wchar_t* optionKey; // "*" matches every option; a key ending in "DEF" is the printer's
                              // default option
    int32_t iconId;
};

// The built-in table. Consecutive records of one keyword form its list, in this order.
const IconRecord IconRecords[] = {
    {L"*QnUserRotate180", L"False", 4240},
    {L"*QnUserRotate180", L"*", 4241},

    {L"*QnEngRotate180", L"False", 4240},
    {L"*QnEngRotate180", L"*", 4241},

    {L"*QnImageAlign", L"False", 4256},
    {L"*QnImageAlign", L"True", 4255},

    {L"*QnSubstColors", L"False", 4266},
    {L"*QnSubstColors", L"True", 4267},

    {L"*QnCompOverprint", L"False", 4268},
    {L"*QnCompOverprint", L"True", 4269},

    {L"*QnMltClrPrntMap", L"False", 4271},
    {L"*QnMltClrPrntMap", L"True", 4272},

    {L"*QnControlBar", L"QnControlBarDEF", 4258},
    {L"*QnControlBar", L"False", 4258},
    {L"*QnControlBar", L"True", 4259},

    {L"*Notes1", L"*", 4260},

    {L"*Notes2", L"*", 4260},

    {L"*Resume", L"*", 4263},

    {L"*QnOutputOrder", L"Normal", 3001},
    {L"*QnOutputOrder", L"Forward", 3001},
    {L"*QnOutputOrder", L"Reverse", 3000},
    {L"*QnOutputOrder", L"QnOutputOrderDEF", 3050},

    {L"*QnOutputBin", L"*", 4892},

    {L"*QnOutputFeed", L"Forward", 3001},
    {L"*QnOutputFeed", L"Reverse", 3000},

    {L"*QnSort", L"False", 3200},
    {L"*QnSort", L"Sort", 3201},
    {L"*QnSort", L"Collate", 3202},
    {L"*QnSort", L"Group", 3203},
    {L"*QnSort", L"GroupSort", 3204},
    {L"*QnSort", L"CrossCollate", 3205},
    {L"*QnSort", L"CrossGroup", 3206},
    {L"*QnSort", L"CollateWithShift", 3207},
    {L"*QnSort", L"GroupWithShift", 3208},

    {L"*QnStapler", L"QnStaplerDEF", 3050},
    {L"*QnStapler", L"False", 4020},
    {L"*QnStapler", L"Center", 4021},
    {L"*QnStapler", L"2ShortCenter", 4021},
    {L"*QnStapler", L"Stitch", 4022},
    {L"*QnStapler", L"2Left", 4023},
    {L"*QnStapler", L"U2LeftP", 4023},
    {L"*QnStapler", L"U2LeftL", 4023},
    {L"*QnStapler", L"2Right", 4024},
    {L"*QnStapler", L"U2RightP", 4024},
    {L"*QnStapler", L"U2RightL", 4024},
    {L"*QnStapler", L"2Up", 4025},
    {L"*QnStapler", L"2Top", 4025},
    {L"*QnStapler", L"U2TopP", 4025},
    {L"*QnStapler", L"U2TopL", 4025},
    {L"*QnStapler", L"2Low", 4026},
    {L"*QnStapler", L"1UpLeftH", 4028},
    {L"*QnStapler", L"U1LeftL", 4028},
    {L"*QnStapler", L"1UpLeftV", 4029},
    {L"*QnStapler", L"1UpLeftS", 4030},
    {L"*QnStapler", L"1LeftA", 4027},
    {L"*QnStapler", L"1UpRightH", 4032},
    {L"*QnStapler", L"1UpRightV", 4033},
    {L"*QnStapler", L"1UpRightS", 4034},
    {L"*QnStapler", L"1RightA", 4031},
    {L"*QnStapler", L"1LowLeftH", 4037},
    {L"*QnStapler", L"1LowLeftV", 4038},
    {L"*QnStapler", L"1LowLeftS", 4039},
    {L"*QnStapler", L"1LowRightH", 4040},
    {L"*QnStapler", L"1LowRightV", 4041},
    {L"*QnStapler", L"1LowRightS", 4042},
    {L"*QnStapler", L"1CenterLeft", 4044},
    {L"*QnStapler", L"1CenterRight", 4045},
    {L"*QnStapler", L"1CenterTop", 4046},
    {L"*QnStapler", L"1CenterBottom", 4047},
    {L"*QnStapler", L"4Up", 4050},
    {L"*QnStapler", L"4Left", 4048},
    {L"*QnStapler", L"4Right", 4049},

    {L"*QnDuplex", L"False", 4000},
    {L"*QnDuplex", L"ShortEdge", 4002},
    {L"*QnDuplex", L"LongEdge", 4003},
    {L"*QnDuplex", L"Top", 4004},
    {L"*QnDuplex", L"Right", 4007},
    {L"*QnDuplex", L"Left", 4005},
    {L"*QnDuplex", L"TopTop", 4007},
    {L"*QnDuplex", L"Bottom", 4006},
    {L"*QnDuplex", L"TopBottom", 4006},

    {L"*QnPunchEdge", L"QnPunchDEF", 3050},
    {L"*QnPunchEdge", L"Left", 3215},
    {L"*QnPunchEdge", L"nLeft", 3215},
    {L"*QnPunchEdge", L"LeftL", 3215},
    {L"*QnPunchEdge", L"Top", 3216},
    {L"*QnPunchEdge", L"nTop", 3216},
    {L"*QnPunchEdge", L"TopL", 3216},
    {L"*QnPunchEdge", L"Right", 3217},
    {L"*QnPunchEdge", L"nRight", 3217},
    {L"*QnPunchEdge", L"RightL", 3217},
    {L"*QnPunchEdge", L"Bottom", 3218},
    {L"*QnPunchEdge", L"nBottom", 3218},
    {L"*QnPunchEdge", L"BottomL", 3218},
    {L"*QnPunchEdge", L"Left_WireComb", 3240},
    {L"*QnPunchEdge", L"Right_WireComb", 3241},
    {L"*QnPunchEdge", L"Top_WireComb", 3242},
    {L"*QnPunchEdge", L"None", 4020},

    {L"*QnPunchHoleType", L"None", 3210},
    {L"*QnPunchHoleType", L"QnPunchHoleTypeDEF", 3050},
    {L"*QnPunchHoleType", L"Top", 3212},
    {L"*QnPunchHoleType", L"nTop", 3212},
    {L"*QnPunchHoleType", L"TopP", 3212},
    {L"*QnPunchHoleType", L"TopL", 3212},
    {L"*QnPunchHoleType", L"2Top", 3212},
    {L"*QnPunchHoleType", L"Left", 3211},
    {L"*QnPunchHoleType", L"nLeft", 3211},
    {L"*QnPunchHoleType", L"Two", 3211},
    {L"*QnPunchHoleType", L"2Left", 3211},
    {L"*QnPunchHoleType", L"2Even", 3211},
    {L"*QnPunchHoleType", L"LeftP", 3211},
    {L"*QnPunchHoleType", L"LeftL", 3211},
    {L"*QnPunchHoleType", L"Right", 3213},
    {L"*QnPunchHoleType", L"nRight", 3213},
    {L"*QnPunchHoleType", L"2Right", 3213},
    {L"*QnPunchHoleType", L"RightP", 3213},
    {L"*QnPunchHoleType", L"RightL", 3213},
    {L"*QnPunchHoleType", L"Three", 3220},
    {L"*QnPunchHoleType", L"3Left", 3220},
    {L"*QnPunchHoleType", L"3Even", 3220},
    {L"*QnPunchHoleType", L"3Top", 3221},
    {L"*QnPunchHoleType", L"3Right", 3222},
    {L"*QnPunchHoleType", L"4Left", 3230},
    {L"*QnPunchHoleType", L"MultiPunch", 3230},
    {L"*QnPunchHoleType", L"4Even", 3230},
    {L"*QnPunchHoleType", L"4Top", 3231},
    {L"*QnPunchHoleType", L"4Right", 3232},
    {L"*QnPunchHoleType", L"4LeftGroup", 3233},
    {L"*QnPunchHoleType", L"4TopGroup", 3234},
    {L"*QnPunchHoleType", L"4RightGroup", 3235},
    {L"*QnPunchHoleType", L"4Grouped", 3237},
    {L"*QnPunchHoleType", L"MultiPunchA4", 3238},
    {L"*QnPunchHoleType", L"MultiPunchLetter", 3239},

    {L"*QnFold", L"False", 4136},
    {L"*QnFold", L"Crease", 4137},
    {L"*QnFold", L"HalfFold", 4138},
    {L"*QnFold", L"GateFold", 4139},
    {L"*QnFold", L"TriFold", 4140},
    {L"*QnFold", L"TriFold2", 4140},
    {L"*QnFold", L"CollateTriFold", 4141},
    {L"*QnFold", L"CollateHalfFold", 4142},
    {L"*QnFold", L"HalfZFold", 4143},
    {L"*QnFold", L"Zfold", 4146},
    {L"*QnFold", L"ZfoldRightUneven", 4146},
    {L"*QnFold", L"ZfoldLeft", 4145},
    {L"*QnFold", L"ZfoldBottom", 4147},
    {L"*QnFold", L"DoubleHalfFold", 4144},
    {L"*QnFold", L"BkltFold", 4148},
    {L"*QnFold", L"BkltFoldStpl", 4149},
    {L"*QnFold", L"Zfold_Large_MediaSize", 4875},
    {L"*QnFold", L"HalfFoldVertical", 4873},
    {L"*QnFold", L"CollateZfold", 4872},
    {L"*QnFold", L"CollateDoubleHalfFold", 4870},
    {L"*QnFold", L"CollateGateFold", 4871},
    {L"*QnFold", L"HalfZFoldLargeMedia", 4874},

    {L"*QnTrimmer", L"False", 4280},
    {L"*QnTrimmer", L"True", 4281},
    {L"*QnTrimmer", L"QnTrimmerDEF", 4282},
    {L"*QnTrimmer", L"1Way", 4283},
    {L"*QnTrimmer", L"3Way", 4284},
    {L"*QnTrimmer", L"FinishingSize", 4285},
    {L"*QnTrimmer", L"FinishingSize3Way", 4286},

    {L"*QnSlipsheet", L"False", 4057},
    {L"*QnSlipsheet", L"Blank", 4056},

    {L"*QnHPBlack", L"True", 4058},
    {L"*QnHPBlack", L"False", 4059},

    {L"*QnTrapping", L"True", 4062},
    {L"*QnTrapping", L"False", 4063},
    {L"*QnTrapping", L"QnTrappingDEF", 3050},

    {L"*QnHTScreen", L"QnHTScreenDEF", 4080},
    {L"*QnHTScreen", L"Contone", 4066},
    {L"*QnHTScreen", L"Newsprint", 4067},
    {L"*QnHTScreen", L"AppDef", 4068},
    {L"*QnHTScreen", L"Screen1", 4069},
    {L"*QnHTScreen", L"Screen2", 4070},
    {L"*QnHTScreen", L"Screen3", 4071},

    {L"*QnImageEnhance", L"QnImageEnhanceDEF", 4080},
    {L"*QnImageEnhance", L"False", 4081},
    {L"*QnImageEnhance", L"True", 4082},

    {L"*QnImageSmooth", L"False", 4110},
    {L"*QnImageSmooth", L"True", 4111},
    {L"*QnImageSmooth", L"On", 4111},
    {L"*QnImageSmooth", L"Auto", 4112},
    {L"*QnImageSmooth", L"Min90", 4113},
    {L"*QnImageSmooth", L"Min150", 4114},
    {L"*QnImageSmooth", L"Min200", 4115},
    {L"*QnImageSmooth", L"Min300", 4116},

    {L"*QnGlossAdjust", L"False", 4860},
    {L"*QnGlossAdjust", L"True", 4861},

    {L"*QnOffset", L"QnOffsetDEF", 3050},
    {L"*QnOffset", L"No", 4102},
    {L"*QnOffset", L"Yes", 4103},

    {L"*QnRipAndPrint", L"No", 4104},
    {L"*QnRipAndPrint", L"True", 4105},

    {L"*QnCreateMaster", L"None", 4245},
    {L"*QnCreateMaster", L"*", 4246},

    {L"*QnUseMaster", L"None", 4247},
    {L"*QnUseMaster", L"*", 4248},

    {L"*QnSeparations", L"False", 4106},
    {L"*QnSeparations", L"True", 4108},

    {L"*QnImageFlag", L"False", 4123},
    {L"*QnImageFlag", L"True", 4124},

    {L"*QnPresentationM", L"True", 4121},
    {L"*QnPresentationM", L"False", 4122},
    {L"*QnPresentationM", L"QnPresentationMDEF", 3050},

    {L"*QnTonerSave", L"True", 4127},
    {L"*QnTonerSave", L"False", 4128},

    {L"*QnTonerReduce", L"True", 4127},
    {L"*QnTonerReduce", L"False", 4128},

    {L"*QnBrightness", L"00.00", 4233},
    {L"*QnBrightness", L"+0.24", 4230},
    {L"*QnBrightness", L"+0.16", 4231},
    {L"*QnBrightness", L"+0.08", 4232},
    {L"*QnBrightness", L"-0.08", 4234},
    {L"*QnBrightness", L"-0.16", 4235},
    {L"*QnBrightness", L"-0.24", 4236},

    {L"*QnMediaInterlv", L"False", 4130},
    {L"*QnMediaInterlv", L"Blank", 4131},
    {L"*QnMediaInterlv", L"Printed", 4131},
    {L"*QnMediaInterlv", L"QnTranspInterlvDEF", 3050},

    {L"*QnOverprint", L"True", 4132},
    {L"*QnOverprint", L"False", 4133},
    {L"*QnOverprint", L"QnOverprintDEF", 3050},

    {L"*QnFaceDownPrint", L"True", 4134},
    {L"*QnFaceDownPrint", L"False", 4135},
    {L"*QnFaceDownPrint", L"QnFaceDownPrintDEF", 3050},

    {L"*QnNUpOption", L"1UP", 4320},
    {L"*QnNUpOption", L"2ULH", 4323},
    {L"*QnNUpOption", L"2URV", 4323},
    {L"*QnNUpOption", L"2ULV", 4323},
    {L"*QnNUpOption", L"2URH", 4323},
    {L"*QnNUpOption", L"4ULH", 4324},
    {L"*QnNUpOption", L"4ULV", 4324},
    {L"*QnNUpOption", L"4URH", 4324},
    {L"*QnNUpOption", L"4URV", 4324},
    {L"*QnNUpOption", L"6ULH", 4326},
    {L"*QnNUpOption", L"6ULV", 4327},
    {L"*QnNUpOption", L"6URH", 4326},
    {L"*QnNUpOption", L"6URV", 4327},
    {L"*QnNUpOption", L"9ULH", 4328},
    {L"*QnNUpOption", L"9ULV", 4328},
    {L"*QnNUpOption", L"9URH", 4328},
    {L"*QnNUpOption", L"9URV", 4328},
    {L"*QnNUpOption", L"16ULH", 4330},
    {L"*QnNUpOption", L"16ULV", 4330},
    {L"*QnNUpOption", L"16URH", 4330},
    {L"*QnNUpOption", L"16URV", 4330},

    {L"*QnNUpBoundingBox", L"False", 4324},
    {L"*QnNUpBoundingBox", L"True", 4333},

    {L"*QnBookletCreep", L"False", 4150},
    {L"*QnBookletCreep", L"Plain", 4151},
    {L"*QnBookletCreep", L"Thick", 4152},

    {L"*QnRIPBooklet", L"False", 4160},
    {L"*QnRIPBooklet", L"TwoUp", 4165},
    {L"*QnRIPBooklet", L"TwoUpRight", 4166},
    {L"*QnRIPBooklet", L"Perfect", 4161},
    {L"*QnRIPBooklet", L"PerfectRight", 4162},
    {L"*QnRIPBooklet", L"Speed", 4164},
    {L"*QnRIPBooklet", L"Double", 4163},
    {L"*QnRIPBooklet", L"NestSaddleL", 4167},
    {L"*QnRIPBooklet", L"NestSaddleR", 4168},

    {L"*QnBookFrCover", L"None", 4170},
    {L"*QnBookFrCover", L"Blank", 4171},
    {L"*QnBookFrCover", L"Side1", 4172},
    {L"*QnBookFrCover", L"Side2", 4173},
    {L"*QnBookFrCover", L"Both", 4174},

    {L"*QnBookBkCover", L"None", 4175},
    {L"*QnBookBkCover", L"Blank", 4176},
    {L"*QnBookBkCover", L"Side1", 4178},
    {L"*QnBookBkCover", L"Side2", 4177},
    {L"*QnBookBkCover", L"Both", 4179},

    {L"*QnCentering", L"Middle", 4185},
    {L"*QnCentering", L"Bottom", 4186},

    {L"*QnBookCentering", L"Middle", 4185},
    {L"*QnBookCentering", L"Bottom", 4186},

    {L"*QnOffsetJobs", L"QnOffsetJobsDEF", 3050},
    {L"*QnOffsetJobs", L"False", 4275},
    {L"*QnOffsetJobs", L"True", 4276},

    {L"*QnFaceDown", L"QnFaceDownDEF", 3050},
    {L"*QnFaceDown", L"False", 4278},
    {L"*QnFaceDown", L"True", 4279},

    {L"*QnOrientation", L"OFF", 4290},
    {L"*QnOrientation", L"Landscape", 4291},
    {L"*QnOrientation", L"Portrait", 4292},

    {L"*QnTextGfxQual", L"False", 4300},
    {L"*QnTextGfxQual", L"True", 4301},
    {L"*QnTextGfxQual", L"Normal", 4300},
    {L"*QnTextGfxQual", L"Best", 4301},

    {L"*QnDestination", L"Fax", 4525},
    {L"*QnDestination", L"FormStore", 4527},
    {L"*QnDestination", L"InterruptPrint", 4528},
    {L"*QnDestination", L"Mailbox", 4529},
    {L"*QnDestination", L"Printer", 4530},
    {L"*QnDestination", L"SecuredPrint", 4531},
    {L"*QnDestination", L"File", 4526},

    {L"*QnUserAuthName", L"UserAuthentication", 4534},

    {L"*QnUserAuthPwd", L"Password", 4533},

    {L"*QnPersUserID", L"UserId", 4534},

    {L"*QnPersUserPWD", L"Passcode", 4533},

    {L"*Instruct", L"Instruction", 4532},

    {L"*QnCompression", L"BestQuality", 4510},
    {L"*QnCompression", L"QnCompressionDEF", 4511},
    {L"*QnCompression", L"FALSE", 4512},
    {L"*QnCompression", L"Lossless", 4513},
    {L"*QnCompression", L"Lossy", 4514},
    {L"*QnCompression", L"NormalQuality", 4515},

    {L"*QnPageDelivery", L"QnPageDeliveryDEF", 4815},
    {L"*QnPageDelivery", L"FanFold", 4816},
    {L"*QnPageDelivery", L"ReverseOrderFaceDown", 4817},
    {L"*QnPageDelivery", L"ReverseOrderFaceUp", 4818},
    {L"*QnPageDelivery", L"SameOrderFaceDown", 4819},
    {L"*QnPageDelivery", L"SameOrderFaceUp", 4820},

    {L"*QnPostFlight", L"All", 4840},
    {L"*QnPostFlight", L"ColorCodedJob", 4841},
    {L"*QnPostFlight", L"False", 4842},
    {L"*QnPostFlight", L"ReportConcise", 4843},
    {L"*QnPostFlight", L"ReportVerbose", 4844},
    {L"*QnPostFlight", L"TestPage", 4845},

    {L"*QnProgressives", L"False", 4830},
    {L"*QnProgressives", L"True", 4831},

    {L"*QnRaster", L"False", 4850},
    {L"*QnRaster", L"RipNHold", 4851},
    {L"*QnRaster", L"True", 4852},
    {L"*QnRaster", L"QnRasterDEF", 4853},

    {L"*QnWireCombBind", L"None", 3243},
    {L"*QnWireCombBind", L"PunchOnly", 3244},
    {L"*QnWireCombBind", L"WireCombBind", 3245},

    {L"*QnWireCombBindEdge", L"None", 4880},
    {L"*QnWireCombBindEdge", L"Left", 4881},
    {L"*QnWireCombBindEdge", L"Right", 4882},
    {L"*QnWireCombBindEdge", L"Top", 4883},

    {L"*QnTrayAlignment", L"False", 4890},
    {L"*QnTrayAlignment", L"True", 4891},
};

using IconTable = std::map<std::wstring, std::vector<ICON_INFO>>;

// Built once per process (models are built on several loader threads) and never changed.
const IconTable& SharedIconTable()
{
    // A local static is initialised by the first caller while other threads arriving at the same
    // time wait for it, so no lock is needed here. Building inside a lambda called on the spot
    // lets the finished table be const, and that is what makes later reads from several threads
    // need no locking either. If the build throws, the static counts as not initialised and the
    // next call tries again.
    static const IconTable table = [] {
        IconTable built;
        // A run of records for a keyword that already has an entry would be left out; the
        // shipped table has one run per keyword.
        std::vector<ICON_INFO>* run = nullptr;
        // Remembers the keyword of the run being filled. It only points at the literal in a
        // record, so no string is copied per row.
        const wchar_t* runKeyword = L"";
        // Rows are appended in table order, and that order reaches the caller unchanged. It
        // matters for keywords with a "*" row: under *QnUserRotate180 "False" (4240) stands before
        // "*" (4241), so a reader that takes the first match from the front sees the specific
        // option before the catch-all. Put new specific rows ahead of the wildcard row.
        for (const IconRecord& record : IconRecords) {
            // Compares the text and not the pointers, because equal literals in different rows
            // need not share an address. Only a change from the previous row starts a new run: the
            // nine consecutive *QnDuplex rows cause one insertion into the map and nine appends to
            // its list.
            if (std::wcscmp(record.keyword, runKeyword) != 0) {
                runKeyword = record.keyword;
                // Emplace leaves an existing entry alone and reports that in the second member of
                // its result, so a keyword met again later cannot overwrite the list built first.
                auto inserted = built.emplace(record.keyword, std::vector<ICON_INFO>());
                // The pointer into the map stays good while further keywords are added, since
                // inserting into a std::map does not move its existing elements. A container that
                // relocates its elements on growth, such as a sorted vector, would leave it
                // dangling if entries were added during a run.
                run = inserted.second ? &inserted.first->second : nullptr;
            }
            // Null here means the current run repeats a keyword that already has its list. Its
            // rows are skipped one by one until the keyword changes again.
            if (run != nullptr)
                run->push_back(ICON_INFO{record.optionKey, record.iconId});
        }
        // Returned by value, so the static takes over the finished map without the lists being
        // copied.
        return built;
    }();
    // The reference stays valid until static objects are destroyed at process exit, so callers
    // need not copy the map to keep using it.
    return table;
}

} // namespace

// Takes the list by value and moves it into the member, so a caller passing a temporary pays for
// no copy. In each pair the value is the keyword that will be asked for and the key is the keyword
// whose icons it gets. With an empty list every keyword is looked up under its own name.
QnIconInfo::QnIconInfo(std::vector<KeyValue> changedKeywords)
    : m_changedKeywords(std::move(changedKeywords))
{}

QnIconInfo::~QnIconInfo() = default;

// Finds the icon list for a keyword, going through the changed keywords first. With a pair of key
// "*QnDuplex" and value "*Example", asking for "*Example" gives the nine *QnDuplex entries,
// starting with "False" and 4000. On success the caller's vector is replaced, not appended to. On
// failure it is left as it was, so the return code has to be checked before the contents are used.
int32_t QnIconInfo::GetControlIconInfo(const std::wstring& keyword,
                                       std::vector<ICON_INFO>& icons) const
{
    // Starts as the asked keyword and is changed only if a pair applies, so an unlisted keyword
    // falls through to its own entry.
    std::wstring lookup = keyword;
    // Searches by the value of the pair, not by its key. If two pairs have the same value, the
    // first in the list wins.
    auto changed = std::find_if(m_changedKeywords.begin(), m_changedKeywords.end(),
                                [&keyword](const KeyValue& pair) { return pair.value == keyword; });
    // The redirect is a single step: the key found is not looked up in the changed keywords again,
    // so chains are not followed and a loop between pairs cannot hang the call. It also takes
    // precedence over an entry the asked keyword has in the table itself.
    if (changed != m_changedKeywords.end())
        lookup = changed->key;
    // The first call in the process builds the map here; later calls only fetch the reference.
    const IconTable& table = SharedIconTable();
    // The match is exact and case-sensitive. Use find and not operator[], which would insert an
    // empty list for an unknown keyword and does not compile on a const map.
    auto entry = table.find(lookup);
    // Reached for a keyword without built-in icons, and also when a pair redirects to a key that
    // has none. In the second case there is no fallback to the asked keyword's own entry.
    if (entry == table.end())
        return kModelResultFailed;
    // Copies the list, so the caller may sort or trim its vector without touching the shared
    // table.
    icons = entry->second;
    return kModelResultOk;
}

// Gives each icon id used by the table once, in ascending order, from 3000 up to 4892. It reads
// the flat records, so it works without the map having been built, and the changed keywords have
// no effect on it. The vector is built anew on each call and belongs to the caller.
std::vector<int32_t> QnIconInfo::GetAllIconIds()
{
    // Collects one id per row at first, repeats included: *QnUserRotate180 and *QnEngRotate180
    // together put in 4240, 4241, 4240, 4241.
    std::vector<int32_t> ids;
    // Walking the rows instead of the map also takes in ids from a run that the map would leave
    // out because its keyword came up before.
    for (const IconRecord& record : IconRecords)
        ids.push_back(record.iconId);
    // Has to come before the next step, because std::unique drops only equal neighbours. The four
    // ids above become 4240, 4240, 4241, 4241 here; unsorted, none of them would be removed.
    std::sort(ids.begin(), ids.end());
    // std::unique shifts the kept ids to the front and returns where they end, without shortening
    // the vector. The erase cuts off the leftover tail, so the example ends as 4240, 4241.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
