/*
 * Maps icon ids and table positions to constant pictures. The three tables hold ids and image
 * names, not the pictures: a position goes through CommonRow or BookletRow, an id through
 * FindIdRow, and FindImage turns the name in the row into a picture. FindImage tries the module's
 * own images first and then the option model, which it asks by id and not by name. A lookup that
 * fails at any step gives null; GetXPMName alone then tries a default icon.
 */
#include "JPIconTables.h"

#include "QnOptionIconImages.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Every picture of icons/ as svg_<name>.
#include "RuntimeIconArt.inc"

namespace {

// Images of the runtime's own, sorted by name; the option icons' images are the option model's.
struct OwnImage
{
    // The search key. It is compared with strcmp, so case counts: "Aa" and "aa" are different
    // names.
    const char* name;
    // FindOwnImage hands out its address. The array has static storage, so the pointer stays valid
    // and a caller must not free it.
    SvgPicture picture;
};

// Each entry of RuntimeImages.def becomes one element: RUNTIME_IMAGE(abc, 16, 16) would give
// {"abc", {svg_abc, 16, 16}}, so each name there needs its svg_ symbol. The entries must stand in
// strcmp order, because FindOwnImage searches by halving and can miss a name that is out of place.
// In ASCII, upper case comes before the underscore and the underscore before lower case:
// vp_lock_warning goes before vp_locked, and vplock after both.
constexpr OwnImage OwnImages[] = {
#define RUNTIME_IMAGE(name, width, height) {#name, {svg_##name, width, height}},
#include "icons/RuntimeImages.def"
#undef RUNTIME_IMAGE
};

// Rows 1 to 45 of the common table.
constexpr JPIconRow CommonTable[] = {
    {2500, "fpbasic"}, {2501, "fpjobinfo"}, {2502, "fpmedia"}, {2503, "fplayout"},
    {2504, "fpcolor"}, {2505, "fpimage"}, {2506, "fpfinishing"}, {2507, "fpvdp"},
    {2508, "fpstamping"}, {2509, "fpsummary"}, {2510, "fpworkflow"}, {2511, "fpbalance"},
    {2512, "defaulticon"}, {2513, "defaulticon"}, {2514, "fpprinter"}, {2515, "fpabout"},
    {10120, "Aa"}, {10124, "panelheader"}, {10126, "imageshift_art"}, {10104, "arrowUp"},
    {10105, "arrowUpSelected"}, {10106, "arrowDown"}, {10107, "arrowDownSelected"},
    {10108, "arrowLeft"}, {10109, "arrowLeftSelected"}, {10110, "arrowRight"},
    {10111, "arrowRightSelected"}, {10000, "rerip"}, {10001, "rerip_tri"}, {10125, "mixedmedia"},
    {4500, "cmyk"}, {4501, "greyscale"}, {10002, "insert_arrow"}, {10340, "nup_left_horizontal"},
    {10341, "nup_left_vertical"}, {10342, "nup_right_horizontal"}, {10343, "nup_right_vertical"},
    {10003, "vp_locked"}, {10004, "vp_locked_focus"}, {10005, "vp_unlocked"},
    {10006, "vp_unlocked_focus"}, {10007, "vp_lock_warning"}, {10008, "vplock"},
    {10011, "quarnlogo"}, {10012, "calderlogo"},};
// Entry 0, the icon frame, has no row here, so the table is one shorter than CommonCount: 45 rows
// for a count of 46. A row added without changing the count stops the build, which keeps
// CommonRow's bound inside the array. Only the number of rows is checked; an image name that
// matches no picture compiles, and FindImage answers null for it.
static_assert(std::size(CommonTable) == JPIconTables::CommonCount - 1, "common rows 1 to 45");

// The position in this table is the entry number callers pass, so a row inserted in the middle
// renumbers the ones after it: entry 4 is id 10201 and entry 87 is id 10312. The ids are not in
// numeric order and have no part in the position. None of these names occurs in IdTable, so
// FindImage can find their pictures only among OwnImages.
constexpr JPIconRow BookletTable[] = {
    {12187, "bookletmaker_sidepanel_art"}, {12180, "bookletmaker_tobedone"},
    {12181, "bookletmaker_current"}, {12182, "bookletmaker_done"},
    {10201, "bookletmaker_saddle_left"}, {10202, "bookletmaker_saddle_left_s"},
    {10203, "bookletmaker_saddle_top"}, {10204, "bookletmaker_saddle_top_s"},
    {10205, "bookletmaker_saddle_right"}, {10206, "bookletmaker_saddle_right_s"},
    {10207, "bookletmaker_nestedsaddle_left"}, {10208, "bookletmaker_nestedsaddle_left_s"},
    {10209, "bookletmaker_nestedsaddle_top"}, {10210, "bookletmaker_nestedsaddle_top_s"},
    {10211, "bookletmaker_nestedsaddle_right"}, {10212, "bookletmaker_nestedsaddle_right_s"},
    {10213, "bookletmaker_perfect_left"}, {10214, "bookletmaker_perfect_left_s"},
    {10215, "bookletmaker_perfect_top"}, {10216, "bookletmaker_perfect_top_s"},
    {10217, "bookletmaker_perfect_right"}, {10218, "bookletmaker_perfect_right_s"},
    {10280, "bookletmaker_papersize_A"}, {10281, "bookletmaker_papersize_B"},
    {10282, "bookletmaker_papersize_top_A"}, {10283, "bookletmaker_papersize_top_B"},
    {10270, "bookletmaker_page_align_gutter_center"},
    {10271, "bookletmaker_page_align_gutter_spine"},
    {10272, "bookletmaker_page_align_margin_center"},
    {10273, "bookletmaker_page_align_margin_spine"}, {12188, "bookletmaker_creep_art"},
    {10220, "bookletmaker_saddle_left_b"}, {10221, "bookletmaker_saddle_top_b"},
    {10222, "bookletmaker_saddle_right_b"}, {10223, "bookletmaker_nestedsaddle_left_b"},
    {10224, "bookletmaker_nestedsaddle_top_b"}, {10225, "bookletmaker_nestedsaddle_right_b"},
    {10226, "bookletmaker_perfect_left_b"}, {10227, "bookletmaker_perfect_top_b"},
    {10228, "bookletmaker_perfect_right_b"}, {10285, "bookletmaker_gangup_cs_prtr_simplex"},
    {10286, "bookletmaker_gangup_cs_prtr_duplex_short"},
    {10287, "bookletmaker_gangup_cs_prtr_duplex_long"},
    {10288, "bookletmaker_gangup_cs_lnds_simplex"},
    {10289, "bookletmaker_gangup_cs_lnds_duplex_long"},
    {10290, "bookletmaker_gangup_cs_lnds_duplex_short"},
    {10291, "bookletmaker_gangup_sr_prtr_simplex"},
    {10292, "bookletmaker_gangup_sr_prtr_duplex_short"},
    {10293, "bookletmaker_gangup_sr_prtr_duplex_long"},
    {10294, "bookletmaker_gangup_sr_lnds_simplex"},
    {10295, "bookletmaker_gangup_sr_lnds_duplex_long"},
    {10296, "bookletmaker_gangup_sr_lnds_duplex_short"}, {10233, "bookletmaker_saddle_left_c"},
    {10234, "bookletmaker_saddle_top_c"}, {10235, "bookletmaker_saddle_right_c"},
    {10236, "bookletmaker_perfect_left_c"}, {10237, "bookletmaker_perfect_top_c"},
    {10238, "bookletmaker_perfect_right_c"}, {10240, "bookletmaker_cover_left_front_1"},
    {10241, "bookletmaker_cover_left_front_2"}, {10242, "bookletmaker_cover_left_front_3"},
    {10243, "bookletmaker_cover_left_front_4"}, {10244, "bookletmaker_cover_left_back_1"},
    {10245, "bookletmaker_cover_left_back_2"}, {10246, "bookletmaker_cover_left_back_3"},
    {10247, "bookletmaker_cover_left_back_4"}, {10256, "bookletmaker_cover_right_front_1"},
    {10257, "bookletmaker_cover_right_front_2"}, {10258, "bookletmaker_cover_right_front_3"},
    {10259, "bookletmaker_cover_right_front_4"}, {10260, "bookletmaker_cover_right_back_1"},
    {10261, "bookletmaker_cover_right_back_2"}, {10262, "bookletmaker_cover_right_back_3"},
    {10263, "bookletmaker_cover_right_back_4"}, {10248, "bookletmaker_cover_top_front_1"},
    {10249, "bookletmaker_cover_top_front_2"}, {10250, "bookletmaker_cover_top_front_3"},
    {10251, "bookletmaker_cover_top_front_4"}, {10252, "bookletmaker_cover_top_back_1"},
    {10253, "bookletmaker_cover_top_back_2"}, {10254, "bookletmaker_cover_top_back_3"},
    {10255, "bookletmaker_cover_top_back_4"}, {10300, "bookletmaker_cover_content_separate"},
    {10301, "bookletmaker_cover_content_spread"},
    {10302, "bookletmaker_PBcover_content_separate_"}, {10310, "bookletmaker_cover_arrow_left"},
    {10311, "bookletmaker_cover_arrow_top"}, {10312, "bookletmaker_cover_arrow_right"},};
// BookletRow indexes without an offset, so this table has exactly BookletCount rows, 88, where the
// common table has one fewer than its count.
static_assert(std::size(BookletTable) == JPIconTables::BookletCount, "booklet rows 0 to 87");

// In table order; an id appears once.
constexpr JPIconRow IdTable[] = {
    {3214, "2holebottom"}, {3211, "2holeleft"}, {3213, "2holeright"}, {3212, "2holetop"},
    {3220, "3holeleft"}, {3222, "3holeright"}, {3221, "3holetop"}, {3236, "4holebottom_grouped"},
    {3230, "4holeleft"}, {3233, "4holeleft_grouped"}, {3232, "4holeright"},
    {3235, "4holeright_grouped"}, {3231, "4holetop"}, {3234, "4holetop_grouped"},
    {3237, "4hole_Grouped"}, {3240, "left_wirecomb"}, {3241, "right_wirecomb"},
    {3242, "top_wirecomb"}, {3238, "holepunch_multipunchA4"}, {3239, "holepunch_multipunchletter"},
    {3218, "punchedge_bottom"}, {3215, "punchedge_left"}, {3217, "punchedge_right"},
    {3216, "punchedge_top"}, {4256, "align_front_back_off"}, {4255, "align_front_back_on"},
    {4059, "blackdetection_off"}, {4058, "blackdetection_on"}, {4163, "booklet_doubleprint"},
    {4167, "booklet_nestedsaddle"}, {4168, "booklet_nestedsaddle_right"}, {4160, "booklet_none"},
    {4161, "booklet_perfect"}, {4162, "booklet_perfectright"}, {4165, "booklet_saddle"},
    {4166, "booklet_saddleright"}, {4164, "booklet_speedprint"}, {4178, "book_bkcover_back"},
    {4176, "book_bkcover_blank"}, {4179, "book_bkcover_both"}, {4177, "book_bkcover_front"},
    {4175, "book_bkcover_none"}, {4173, "book_frcover_back"}, {4171, "book_frcover_blank"},
    {4174, "book_frcover_both"}, {4172, "book_frcover_front"}, {4170, "book_frcover_none"},
    {4233, "brightness_100"}, {4234, "brightness_105"}, {4235, "brightness_110"},
    {4236, "brightness_115"}, {4230, "brightness_85"}, {4231, "brightness_90"},
    {4232, "brightness_95"}, {4186, "booklet_centering_bottom"},
    {4185, "booklet_centering_middle"}, {4188, "booklet_centering_bottom_top"},
    {4187, "booklet_centering_middle_top"}, {4258, "controlbar_off"}, {4259, "controlbar_on"},
    {4271, "color2_printmapping_off"}, {4272, "color2_printmapping_on"}, {4106, "combine_sepsoff"},
    {4108, "combine_sepson"}, {4268, "comp_overprint_off"}, {4269, "comp_overprint_on"},
    {4246, "createmaster"}, {4245, "createmasternone"}, {4150, "creep_off"}, {4151, "creep_plain"},
    {4152, "creep_thick"}, {4506, "twcsblck"}, {4508, "twcscmyk"}, {4507, "twcsrgb"},
    {4509, "twcsspot"}, {3050, "defaulticon"}, {4144, "doublehalf_fold"}, {10101, "downleft"},
    {10103, "downright"}, {4003, "duplex_longedge"}, {4000, "duplex_off"},
    {4004, "duplex_open2left"}, {4005, "duplex_open2top"}, {4002, "duplex_shortedge"},
    {4006, "duplex_topbottom_head2toe"}, {4007, "duplex_toptop_head2head"},
    {4525, "Destination_Fax"}, {4526, "Destination_File"}, {4527, "Destination_FormStore"},
    {4528, "Destination_InterruptPrint"}, {4529, "Destination_Mailbox"},
    {4530, "Destination_Printer"}, {4531, "Destination_SecuredPrint"},
    {4532, "JobNotes_instruction"}, {4533, "UserAuth_Password"}, {4534, "UserAuth_UserName"},
    {4278, "face_down_no"}, {4279, "face_down_yes"}, {4148, "fold_booklet"},
    {4149, "fold_booklet_staple"}, {4137, "fold_crease"}, {4143, "half_z_fold"},
    {4136, "fold_off"}, {4139, "fold_gate"}, {10009, "icon_frame"}, {4138, "half_fold"},
    {4068, "htscrn_appdefined"}, {4066, "htscrn_contone"}, {4067, "htscrn_newsprint"},
    {4069, "htscrn_userdefined_1"}, {4070, "htscrn_userdefined_2"}, {4071, "htscrn_userdefined_3"},
    {4123, "imageshift_off"}, {4124, "imageshift_on"}, {4080, "image_default"},
    {4081, "imgen_off"}, {4082, "imgen_on"}, {4112, "imgsmooth_auto"},
    {4114, "imgsmooth_below150"}, {4115, "imgsmooth_below200"}, {4116, "imgsmooth_below300"},
    {4113, "imgsmooth_below90"}, {4110, "imgsmooth_off"}, {4111, "imgsmooth_on"},
    {4510, "img_quality_bestquality"}, {4511, "img_quality_compressionDEF"},
    {4512, "img_quality_false"}, {4513, "img_quality_lossless"}, {4514, "img_quality_lossy"},
    {4515, "img_quality_normalquality"}, {4860, "glossadjust_off"}, {4861, "glossadjust_on"},
    {4275, "job_offset_no"}, {4276, "job_offset_yes"}, {4140, "letter_fold"},
    {4141, "multi3_fold"}, {4142, "multicenter_fold"}, {4330, "nup_16_up"}, {4320, "nup_1_up"},
    {4322, "nup_2_hori"}, {4323, "nup_2_vert"}, {4324, "nup_4_up"}, {4326, "nup_6_hori"},
    {4327, "nup_6_vert"}, {4328, "nup_9_up"}, {4333, "nup_bounding_yes"}, {4260, "notes"},
    {3001, "orderforward"}, {3000, "orderreverse"}, {4291, "orientation_land"},
    {4290, "orientation_off"}, {4292, "orientation_port"}, {4815, "page_del_DEF"},
    {4816, "page_del_fanfold"}, {4817, "page_del_rev_order_face_down"},
    {4818, "page_del_rev_order_face_up"}, {4819, "page_del_same_order_face_down"},
    {4820, "page_del_same_order_face_up"}, {4261, "ownerinfo"}, {4830, "progressives_False"},
    {4831, "progressives_True"}, {4840, "postflight_All"}, {4841, "postflight_ColorCodedJob"},
    {4842, "postflight_False"}, {4843, "postflight_ReportConcise"},
    {4844, "postflight_ReportVerbose"}, {4845, "postflight_TestPage"}, {4850, "raster_False"},
    {4851, "raster_RipNHold"}, {4852, "raster_True"}, {4853, "defaulticon"},
    {4241, "rotate180_on"}, {4240, "rotate180_off"}, {3210, "punch_off"}, {4263, "secure_print"},
    {4057, "slipsheet_off"}, {4056, "slipsheet_on"}, {3202, "sort_collate"},
    {3207, "sort_collate_shift"}, {3205, "sort_cross_collate"}, {3206, "sort_cross_group"},
    {3203, "sort_group"}, {3208, "sort_group_shift"}, {3204, "sort_group_sort"},
    {3200, "sort_off"}, {3201, "sort_sort"}, {4026, "staple_2_bottom"}, {4023, "staple_2_left"},
    {4024, "staple_2_right"}, {4025, "staple_2_top"}, {4035, "staple_bottom_hor"},
    {4037, "staple_bottom_left_hor"}, {4039, "staple_bottom_left_sla"},
    {4038, "staple_bottom_left_ver"}, {4040, "staple_bottom_right_hor"},
    {4042, "staple_bottom_right_sla"}, {4041, "staple_bottom_right_ver"},
    {4036, "staple_bottom_sla"}, {4021, "staple_center"}, {4044, "staple_center_left"},
    {4045, "staple_center_right"}, {4046, "staple_center_top"}, {4047, "staple_center_bottom"},
    {4020, "staple_off"}, {4022, "staple_saddle"}, {4027, "staple_top_left_auto"},
    {4028, "staple_top_left_hor"}, {4030, "staple_top_left_sla"}, {4029, "staple_top_left_ver"},
    {4031, "staple_top_right_auto"}, {4032, "staple_top_right_hor"},
    {4033, "staple_top_right_ver"}, {4034, "staple_top_right_sla"}, {4048, "stapler_left_quad"},
    {4049, "stapler_right_quad"}, {4050, "stapler_top_quad"}, {4266, "subs_colors_off"},
    {4267, "subs_colors_on"}, {4128, "tonerreduction_off"}, {4127, "tonerreduction_on"},
    {4130, "transinter_off"}, {4131, "transinter_on"}, {4063, "trap_off"}, {4062, "trap_on"},
    {4280, "trimmer_off"}, {4281, "trimmer_on"}, {4282, "QnTrimmer_QnTrimmerDEF"},
    {4283, "trimmer_1Way"}, {4284, "trimmer_3Way"}, {4285, "trimmer_FinishingSize"},
    {4286, "trimmer_FinishingSize3Way"}, {4301, "txtgrph_qlty_best"},
    {4300, "txtgrph_qlty_normal"}, {10100, "upleft"}, {10102, "upright"}, {4248, "usemaster"},
    {4247, "usemasternone"}, {4147, "z_fold_bottom"}, {4145, "z_fold_left"},
    {4146, "z_fold_right"}, {4870, "fold_CollateDoubleHalfFold"}, {4871, "fold_CollateGateFold"},
    {4872, "fold_CollateZfold"}, {4873, "fold_HalfFoldVertical"},
    {4874, "fold_HalfZFoldLargeMedia"}, {4875, "fold_Zfold_Large_MediaSize"}, {10145, "alignleft"},
    {10146, "aligncenter"}, {10147, "alignright"}, {10150, "tabpre1"}, {10151, "tabpre2"},
    {10152, "tabpre3"}, {10153, "tabpre4"}, {10154, "tabpre5"}, {10155, "tabpre6"},
    {10156, "tabpre7"}, {10157, "tabpre8"}, {10158, "tabpre9"}, {3243, "ringbind_none"},
    {3244, "ringbind_punchonly"}, {3245, "ringbind_wirecombBind"}, {4881, "ringbindedge_left"},
    {4880, "ringbindedge_none"}, {4882, "ringbindedge_right"}, {4883, "ringbindedge_top"},
    {4890, "trayalignment_false"}, {4891, "trayalignment_true"}, {4892, "output_tray"},};
// Where several ids share an image name, the row order decides which id FindImage uses: it stops
// at the first match, so "defaulticon" leads to 3050 and not to 4853. Moving 4853 ahead would
// change the id the option model is asked for. A row added or removed needs the number here
// changed as well.
static_assert(std::size(IdTable) == 268, "the id table's rows");

// Finds one of the module's own images by binary search, or null when the name is not among them.
// The name must not be null, since strcmp reads it.
const SvgPicture* FindOwnImage(const char* name)
{
    // Stops at the first name that is not less than the wanted one, which need not be the wanted
    // one itself.
    auto image = std::lower_bound(
        std::begin(OwnImages), std::end(OwnImages), name,
        [](const OwnImage& entry, const char* wanted) { return std::strcmp(entry.name, wanted) < 0; });
    // The end test comes first, because a name greater than all entries gives the end iterator,
    // which must not be read. The strcmp then rejects a near miss: between neighbours "arrowLeft"
    // and "arrowRight", a search for "arrowMid" stops at "arrowRight" and gives null.
    return image != std::end(OwnImages) && std::strcmp(image->name, name) == 0 ? &image->picture
                                                                              : nullptr;
}

} // namespace

// Entry 0 gives null here because its picture is found through IconFrameId; JPIconStore deals with
// it before asking for a row.
const JPIconRow* JPIconTables::CommonRow(int32_t entry)
{
    // Entries start at 1 and the array at 0: entry 1 is CommonTable[0], id 2500, entry 45 is
    // CommonTable[44], id 10012, and 46 gives null.
    return entry >= 1 && entry < CommonCount ? &CommonTable[entry - 1] : nullptr;
}

const JPIconRow* JPIconTables::BookletRow(int32_t entry)
{
    // Entry and index are the same here: 0 gives id 12187, 87 gives id 10312, and -1 or 88 gives
    // null.
    return entry >= 0 && entry < BookletCount ? &BookletTable[entry] : nullptr;
}

// Searches IdTable alone. An id such as 2500, which stands only in the common table, is not found
// and gives null.
const JPIconRow* JPIconTables::FindIdRow(int32_t id)
{
    // A linear search, because the rows are not sorted by id: the table begins 3214, 3211, 3213. A
    // binary search would miss rows.
    auto row = std::find_if(std::begin(IdTable), std::end(IdTable),
                            [id](const JPIconRow& entry) { return entry.id == id; });
    // An unknown id ends at std::end, one past the last row, so it is turned into the null that
    // FindXPMName tests for.
    return row != std::end(IdTable) ? row : nullptr;
}

// Lends the whole id table to a caller that walks it: rows 0 to count - 1 may be read, and the
// memory stays the module's.
const JPIconRow* JPIconTables::IdRows(int32_t& count)
{
    // Taken from the array and not from a constant, so it follows the table when rows are added;
    // at present it is 268.
    count = static_cast<int32_t>(std::size(IdTable));
    return IdTable;
}

// Needs a name that is not null. The result is null when the name is neither an own image nor in
// IdTable, or when the option model has no picture for the id.
const SvgPicture* JPIconTables::FindImage(const char* image)
{
    // An own image wins over an option icon of the same name, so adding a name from IdTable to
    // RuntimeImages.def replaces the picture for the ids that use that name.
    if (const SvgPicture* own = FindOwnImage(image))
        return own;
    // An option icon's image: the option model keeps it under the id the id table gives it.
    auto row = std::find_if(std::begin(IdTable), std::end(IdTable), [image](const JPIconRow& entry) {
        return std::strcmp(entry.image, image) == 0;
    });
    // The option model is asked with the id of the first row that has the name, not with the id a
    // caller began with. For 4853, FindXPMName reads "defaulticon" from the row; if no own image
    // has that name, the search stops at row 3050 and FindOptionIconImage(3050) supplies the
    // picture. A booklet maker name that is no own image ends here with null.
    return row != std::end(IdTable) ? FindOptionIconImage(row->id) : nullptr;
}

// Goes from the id to the image name and then through FindImage, not straight to the option model,
// so that an own image can serve an id. Id 3210, for example, is looked up as "punch_off". Null
// means that the id has no row or that its name has no picture.
const SvgPicture* JPIconTables::FindXPMName(int32_t id)
{
    const JPIconRow* row = FindIdRow(id);
    return row != nullptr ? FindImage(row->image) : nullptr;
}

// For callers that want some icon to draw: id 2500 has no row in IdTable, so it gets the picture
// of DefaultIconId. JPIconStore uses FindXPMName for the icon frame, where a missing picture stays
// null and is not replaced by the default icon.
const SvgPicture* JPIconTables::GetXPMName(int32_t id)
{
    const SvgPicture* image = FindXPMName(id);
    // The second lookup can give null as well, when DefaultIconId has no picture, so the result
    // still has to be tested.
    return image != nullptr ? image : FindXPMName(DefaultIconId);
}
