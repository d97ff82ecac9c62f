// Resource ids shared by the .rc scripts and the code: each number is written
// here once. Numbers are fixed: settings, help topics, the string table and
// other programs refer to them. Only #define lines: the resource compiler
// reads this file too.
#pragma once

// Icons.
#define IDI_PIXORA                    101
// This number stays above IDI_PIXORA's 101 for a reason: Explorer shows a program under its first
// icon group, and numbered groups are stored in rising order. A number only has to be unique
// within one resource type, because a lookup goes by type and number together. So 116 can be this
// icon and also the dialog IDD_FIND_IMAGES.
#define IDI_PIXORA_SMALL              116

// Strings (Simplified Chinese string table).
// Tool tips of the viewer's and the browser's tool bars (see command_tips.h).
#define IDS_TIP_VIEW                  1
// Strings are stored in blocks of sixteen: id / 16 + 1 is the block and id % 16 the place in it.
// Number 2 is in block 1 at place 2, while 16 opens block 2 at place 0. All strings of one
// language share a single range of numbers, and the resource compiler refuses a number given to
// two of them.
#define IDS_TIP_PREVIEW               2
#define IDS_TIP_MOVE_TO               3
#define IDS_TIP_COPY_TO               4
#define IDS_TIP_DELETE                5
#define IDS_TIP_RENAME                6
#define IDS_TIP_BROWSE                7
#define IDS_TIP_DESCRIBE              8
#define IDS_TIP_OPEN_DEFAULT          9
#define IDS_TIP_EDIT                  10
#define IDS_TIP_OPEN                  11
#define IDS_TIP_ABOUT                 12
#define IDS_TIP_HELP                  13
#define IDS_TIP_REFRESH               14
#define IDS_TIP_OPTIONS               15
#define IDS_TIP_UP                    16
#define IDS_TIP_PREVIOUS_PAGE         17
#define IDS_TIP_NEXT_PAGE             18
#define IDS_TIP_PREVIOUS_IMAGE        19
#define IDS_TIP_NEXT_IMAGE            20
#define IDS_TIP_SLIDE_SHOW            21
#define IDS_TIP_PRINT                 22
#define IDS_TIP_RELOAD                23
#define IDS_TIP_ZOOM_OUT              24
#define IDS_TIP_WALLPAPER             25
#define IDS_TIP_LARGE_ICONS           26
#define IDS_TIP_SMALL_ICONS           27
#define IDS_TIP_LIST                  28
#define IDS_TIP_DETAILS               29
// The tool tips are not one unbroken run: they cover 1 to 29, then 36, 37, 38 and 40, with the
// column headers at 30 to 35 in between. A range test from IDS_TIP_VIEW to IDS_TIP_FIND_IMAGES
// would take the headers for tips.
#define IDS_TIP_THUMBNAILS            36
#define IDS_TIP_ACTUAL_SIZE           37
#define IDS_TIP_ZOOM_IN               38
#define IDS_TIP_FIND_IMAGES           40
#define IDS_HEADER_NAME               30
#define IDS_HEADER_SIZE               31
#define IDS_HEADER_TYPE               32
#define IDS_HEADER_DATE               33
#define IDS_HEADER_IMAGE              34
#define IDS_HEADER_DESCRIPTION        35
// Names that differ only in their prefix are different things: this is string 104, while
// IDC_OVERWRITE_REPLACE is control 347. Both are plain integers to the compiler, so using one for
// the other still compiles and shows only at run time, as a wrong or absent text or control.
#define IDS_OVERWRITE_REPLACE         104
#define IDS_OVERWRITE_SKIP            105
#define IDS_RENAME                    106
#define IDS_OVERWRITE_ASK             107
#define IDS_LOADING                   108
#define IDS_SAVING                    109
#define IDS_PROGRESS_PERCENT          110
#define IDS_PROCESSING                111
#define IDS_COPYING_FILE              112
#define IDS_MOVING_FILE               113
#define IDS_FILES_LEFT                114
#define IDS_COPY_OF                   115
#define IDS_COPY_N_OF                 116
#define IDS_SLIDE_SHOW                117
#define IDS_SLIDE_SHOW_LOOP           118
#define IDS_CREATE_FOLDER             119
#define IDS_NEW_FOLDER                120
#define IDS_NEW_FOLDER_N              121
#define IDS_FINDING_IMAGES            122
// These six run in the same order as the IDS_HEADER_ strings, 93 higher: name is 30 there and 123
// here, description 35 and 128. Adding a column number to the first id works only while both runs
// keep this order without gaps.
#define IDS_LISTING_NAME              123
#define IDS_LISTING_SIZE              124
#define IDS_LISTING_TYPE              125
#define IDS_LISTING_DATE              126
#define IDS_LISTING_IMAGE             127
#define IDS_LISTING_DESCRIPTION       128
#define IDS_TOTAL_ONE_FILE            129
#define IDS_TOTAL_FILES               130
#define IDS_SELECTED_FILES            131
#define IDS_DISK_FREE                 132
#define IDS_PARENT_FOLDER             134
#define IDS_DISK_DRIVE                135
#define IDS_COPY_FILES                143
#define IDS_MOVE_FILES                144
// A gap in this list is not always a free number. 146 and 147, 501 and 503 to 508 belong to the
// messages of the file operations further down, and 545 to the sequence rename. Search the whole
// header before giving a number to a new string.
#define IDS_FOLDER_LISTING            148
#define IDS_FIND_STOP                 150
#define IDS_FIND_START                151
#define IDS_FIND_CANCELLED            152
#define IDS_FIND_FOUND                153
#define IDS_FIND_SEARCHING            154
#define IDS_COPY                      155
#define IDS_COPYING_TO_CLIPBOARD      156
#define IDS_CAMERA_CONNECTING         158
#define IDS_CAMERA_DELETE_CONFIRM     159
#define IDS_CAMERA_TRANSFER           161
#define IDS_CAMERA                    162
#define IDS_NO_IMAGES                 163
#define IDS_CAMERA_EMPTY              164
#define IDS_SAVE_SEQUENCE             165
#define IDS_CLIPBOARD                 166
#define IDS_CREATE_SHORTCUTS          167
#define IDS_RENAME_FILES              168
#define IDS_NO_FULL_PATH              500
#define IDS_CANNOT_WRITE_TO           502
#define IDS_NOTHING_TO_PRINT          509
#define IDS_CANNOT_OPEN               510
#define IDS_NEEDS_WINDOWS_VERSION     511
#define IDS_NEEDS_256_COLOURS         512
#define IDS_CANNOT_COPY_IMAGE         514
#define IDS_COPY_FAILED               515
#define IDS_CANNOT_CREATE_BROWSER     516
#define IDS_ERROR                     517
#define IDS_READ_ONLY_RENAME          518
#define IDS_IMAGE_UNREADABLE          519
#define IDS_NO_IMAGES_IN_SELECTION    521
#define IDS_NO_IMAGES_BELOW_SELECTION 522
#define IDS_CANNOT_CHANGE_FOLDER      523
#define IDS_CANNOT_START_WEB_BROWSER  524
#define IDS_CANNOT_VIEW_LISTING       525
#define IDS_GAMMA_RANGE               526
#define IDS_FIND_NONE                 528
#define IDS_PATH_INVALID              529
#define IDS_SEQUENCE_NEEDS_HASH       544
#define IDS_SEQUENCE_NAME_CLASH       546
#define IDS_NO_READABLE_DROPPED       547
#define IDS_CANNOT_RENAME_ITEM        548
// The dialogs IDD_DESCRIBE, IDD_TRANSFER_PROGRESS and IDD_TRANSFER_DESTINATION use 1000, 1001 and
// 1002 as well. They do not collide with these strings, since a dialog template and a string are
// different resource types.
#define IDS_CONVERT_REMOVE_FAILED     1000
#define IDS_CONVERT_FAILED            1001
#define IDS_CANNOT_WRITE_OUTPUT       1002
#define IDS_CANNOT_READ_SOURCE        1003
#define IDS_SAVE_FAILED               1004
#define IDS_CONVERTING                1100
#define IDS_OUTPUT_EXISTS             1101
#define IDS_REPLACE                   1102
#define IDS_CONVERT                   1103
#define IDS_SAVE_IMAGE_AS             1104

// Commands: menu, accelerator and tool-bar ids (the menu help texts of the
// string table share them). The viewer's:
#define IDM_EDIT_DEFAULT               20108
// A menu item, an accelerator and a tool-bar button each deliver their command in the low word of
// WM_COMMAND's wParam, so one number can serve all three. As the help text is the string of the
// same number, a command must also keep clear of the IDS_ numbers. Those end at 1104, and the
// commands sent this way start at 20100.
#define IDM_OPTIONS                    20112
#define IDM_ABOUT                      20113
#define IDM_HELP_CONTENTS              20114
#define IDM_EXIT                       20115
#define IDM_OPEN_DEFAULT               20116
#define IDM_ESCAPE                     20146
#define IDM_PREVIOUS_IMAGE             20147
#define IDM_NEXT_IMAGE                 20148
#define IDM_FULL_SCREEN                20149
#define IDM_SLIDE_SHOW                 20150
#define IDM_RELOAD                     20151
#define IDM_ZOOM_IN                    20152
#define IDM_ZOOM_OUT                   20153
#define IDM_BROWSE                     20154
#define IDM_FIRST_IMAGE                20161
#define IDM_LAST_IMAGE                 20162
#define IDM_MINIMIZE                   20163
#define IDM_OPEN_WITH                  20166
#define IDM_EDIT_WITH                  20167
#define IDM_SHOW_STATUS_BAR            20218
#define IDM_NEXT_PAGE                  20222
#define IDM_PREVIOUS_PAGE              20223
#define IDM_FIRST_PAGE                 20224
#define IDM_LAST_PAGE                  20225
#define IDM_SHOW_TOOL_BAR              20231
#define IDM_FIT                        20233
#define IDM_ACTUAL_SIZE                20234
#define IDM_SHOW_MENU_BAR              20249
#define IDM_CLOSE                      20250
#define IDM_CLOSE_ALL                  20252
#define IDM_OPEN                       20257
#define IDM_PRINT                      20258
#define IDM_COPY_PICTURE               20259
// The viewer and the browser have separate numbers for the same action: deleting is 20261 here and
// IDM_BROWSER_DELETE, 20105, in the browser. A handler that knows only one of them ignores the
// command of the other window.
#define IDM_DELETE                     20261
#define IDM_RENAME                     20262
#define IDM_DESCRIBE                   20263
#define IDM_WALLPAPER                  20264
#define IDM_WALLPAPER_CENTRED          20265
#define IDM_WALLPAPER_TILED            20266
#define IDM_WALLPAPER_RESTORE          20267
#define IDM_SLIDE_NEXT                 20270
#define IDM_HOME_PAGE                  20271
#define IDM_SLIDE_PREVIOUS             20273
#define IDM_PAGE_SETUP                 20276
#define IDM_HELP_TOPIC                 20280
#define IDM_PASTE                      20283
#define IDM_COPY_TO                    20290
#define IDM_MOVE_TO                    20291
#define IDM_TOGGLE_AUTO_SHRINK         20318
#define IDM_TOGGLE_AUTO_ZOOM           20319
#define IDM_LOCK_ZOOM                  20320
#define IDM_SAVE_WINDOW_POSITION       20321
#define IDM_ZOOM_TO_SELECTION          20335
#define IDM_REMOVE_SELECTION           20336
#define IDM_SAVE_AS                    20339
#define IDM_SAVE_SEQUENCE              20340
#define IDM_CUT                        20342
// The item the viewer adds to its system menu.
#define IDM_ALWAYS_ON_TOP              200
// The browser's tool-bar commands.
#define IDM_BROWSER_VIEW               20100
// The browser's numbers have no block of their own but lie among the viewer's: IDM_BROWSER_UP is
// 20117, just after the viewer's 20116. The two sets share no number, and a new command has to be
// checked against both, because their help texts would otherwise need the same place in the string
// table.
#define IDM_BROWSER_PREVIEW            20101
#define IDM_BROWSER_RENAME             20104
#define IDM_BROWSER_DELETE             20105
#define IDM_BROWSER_DESCRIBE           20107
#define IDM_BROWSER_REFRESH            20110
#define IDM_BROWSER_UP                 20117
// Four of the view modes are consecutive, 20119 to 20122, but IDM_BROWSER_THUMBNAILS is 20169. A
// range from large icons to details therefore leaves thumbnails out, and one stretched up to 20169
// would take in unrelated commands such as IDM_BROWSER_PRINT.
#define IDM_BROWSER_LARGE_ICONS        20119
#define IDM_BROWSER_SMALL_ICONS        20120
#define IDM_BROWSER_LIST               20121
#define IDM_BROWSER_DETAILS            20122
#define IDM_BROWSER_PRINT              20136
#define IDM_BROWSER_WALLPAPER          20145
#define IDM_BROWSER_THUMBNAILS         20169
#define IDM_BROWSER_COPY_TO            20285
#define IDM_BROWSER_MOVE_TO            20288
#define IDM_BROWSER_FIND_IMAGES        20327

// The viewer's menus, accelerators, tool-bar images and cursors.
#define IDR_VIEWER_MENU                20155
// Menu resources are numbered apart from the commands inside them. IDR_VIEWER_MENU, 20155,
// directly follows the command IDM_BROWSE, 20154, yet it names the menu to load and is not the id
// of an item.
#define IDR_VIEWER_CONTEXT_MENU        109
#define IDR_VIEWER_ACCELERATORS        211
#define IDB_VIEWER_TOOLBAR             108
// Here IDC_ means a cursor resource, as in the system's own IDC_ARROW, and not a dialog control.
// These two are therefore numbered against other cursors: 118 is also the control
// IDC_TRANSFER_BROWSE without any conflict.
#define IDC_SELECT_CURSOR              117
#define IDC_OVER_SELECTION_CURSOR      118
// Child windows of the viewer frame.
#define IDC_VIEWER_STATUS_BAR          100
// A child window's id arrives in the same low word of WM_COMMAND as a menu command. Keeping the
// children at 100 to 102, far below the commands, lets the frame tell them apart by number alone.
#define IDC_VIEWER_TOOLBAR             101
#define IDC_VIEWER_VIEW                102

// The open dialog's preview panel.
#define IDD_OPEN_PREVIEW               500
// Control ids have to differ only inside one dialog, because GetDlgItem searches the children of
// the window it is given. That is why numbers around 100 come back in several dialogs below: 110
// is a height here, and 111 both the colors here and a name in the overwrite group.
#define IDC_PREVIEW_FRAME              107
#define IDC_PREVIEW_FORMAT             108
#define IDC_PREVIEW_WIDTH              109
#define IDC_PREVIEW_HEIGHT             110
#define IDC_PREVIEW_COLORS             111
#define IDC_PREVIEW_BOX                115

// The shared progress dialog.
#define IDD_PROGRESS                   503
// The prefix IDC_PROGRESS_ does not tell which dialog a control is in. IDC_PROGRESS_FILE,
// IDC_PROGRESS_LEFT and the two bars at 336 and 337 are listed with the file operations, not with
// this shared dialog.
#define IDC_PROGRESS_TEXT              113
#define IDC_PROGRESS_BAR               130

// The describe dialog (file descriptions) and its controls.
#define IDD_DESCRIBE                  1000
#define IDC_DESCRIBE_TITLE            106
#define IDC_DESCRIBE_TEXT             112
#define IDC_DESCRIBE_ALL              341

// Sequence rename, find images and the folder listing.
#define IDS_NAME_CHARACTERS           545
#define IDD_SEQUENCE_RENAME           120
#define IDC_RENAME_START              375
#define IDC_RENAME_START_SPIN         376
#define IDC_RENAME_LIST               378
#define IDC_RENAME_TEMPLATE           380
#define IDD_FIND_IMAGES               116
#define IDC_FIND_SUBFOLDERS           359
#define IDC_FIND_FOLLOW_LINKS         360
#define IDC_FIND_LOCATION             361
#define IDC_FIND_PROGRESS             362
#define IDC_FIND_START                364
#define IDC_FIND_RESULT               365
// Escape and the close box of the title bar reach a dialog as IDCANCEL, which is 2, so they do not
// arrive under this number.
#define IDC_FIND_CLOSE                366
#define IDC_FIND_KEYWORDS             367
#define IDC_FIND_NAMES                368
#define IDC_FIND_VIEW_RESULTS         369
#define IDC_FIND_VIEW                 370

// The file operations: the destination, progress, overwrite and rename
// dialogs, their controls and their messages.
#define IDD_TRANSFER_PROGRESS         1001
#define IDD_TRANSFER_DESTINATION      1002
#define IDD_RENAME_FILE               1013
#define IDD_OVERWRITE_IMAGES          1014
#define IDD_OVERWRITE                 1018
#define IDC_PROGRESS_FILE             103
#define IDC_PROGRESS_LEFT             242
#define IDC_PROGRESS_FILES_BAR        336
#define IDC_PROGRESS_FILE_BAR         337
#define IDC_TRANSFER_SOURCE           104
#define IDC_TRANSFER_DESTINATION      133
#define IDC_TRANSFER_BROWSE           118
#define IDC_TRANSFER_REMOVE           127
#define IDC_TRANSFER_REMOVE_ALL       307
#define IDC_TRANSFER_NAME_GROUP       339
#define IDC_TRANSFER_NEW_NAME         123
#define IDC_TRANSFER_OVERWRITE        330
#define IDC_TRANSFER_SKIP_IDENTICAL   331
// The same number as IDC_TRANSFER_NEW_NAME above and IDC_PRINT_ONE_PER_PAGE below. The number
// alone does not identify the control: code shared between these dialogs has to know which one it
// is working on.
#define IDC_RENAME_NAME               123
#define IDC_OVERWRITE_SOURCE_NAME     243
#define IDC_OVERWRITE_SOURCE_FACTS    105
#define IDC_OVERWRITE_TARGET_NAME     111
#define IDC_OVERWRITE_TARGET_FACTS    119
#define IDC_OVERWRITE_REPLACE         347
#define IDC_OVERWRITE_SKIP            265
#define IDC_OVERWRITE_REPLACE_ALL     263
// 1 and 2 are IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape. 3 is the
// first number after them and equals the system's IDABORT, so a dialog ended with this id returns
// the same value as an Abort button.
#define IDC_OVERWRITE_RENAME          3
#define IDC_OVERWRITE_NEW_NAME        169
#define IDC_OVERWRITE_SOURCE_VIEW     325
#define IDC_OVERWRITE_TARGET_VIEW     326
#define IDC_OVERWRITE_SOURCE_IMAGE    327
#define IDC_OVERWRITE_TARGET_IMAGE    328
#define IDC_OVERWRITE_NO_IMAGES       323
#define IDC_OVERWRITE_FITTED          319
#define IDC_OVERWRITE_FULL            320
#define IDC_OVERWRITE_UNISON          324
#define IDS_CLEAR_HISTORY             146
#define IDS_CLEAR_HISTORY_CAPTION     147
#define IDS_SAME_FOLDER               501
#define IDS_CREATE_MISSING_FOLDER     503
#define IDS_WRITE_ACCESS_DENIED       504
#define IDS_WRITE_PROTECTED           505
#define IDS_DRIVE_NOT_READY           506
#define IDS_WRITE_FAILED_OTHER        507
#define IDS_NAME_TAKEN                508

// The program chooser (open with, edit with) and its controls.
#define IDD_CHOOSE_PROGRAM            1005
#define IDC_CHOOSE_OTHER              246
#define IDC_CHOOSE_LIST               247
#define IDC_CHOOSE_ALWAYS             255
#define IDC_CHOOSE_PARAMETERS         257
#define IDC_CHOOSE_TEXT               258

// The print options dialog and its controls.
#define IDD_PRINT_OPTIONS             504
#define IDC_PRINT_CENTRE              101
#define IDC_PRINT_TOP                 102
#define IDC_PRINT_ONE_PER_PAGE        123
#define IDC_PRINT_FILE_NAME           124
#define IDC_PRINT_FIT_TO_PAGE         125
#define IDC_PRINT_DESCRIPTION         126
#define IDC_PRINT_FOLDER              127
#define IDC_PRINT_INFO_LINE           128

// The convert dialog, the JPEG options dialog and the save dialog's panel.
#define IDD_CONVERT                   502
#define IDC_CONVERT_FORMATS           114
#define IDC_CONVERT_RULE              132
#define IDC_CONVERT_REMOVE_SOURCE     143
// IDC_SAVE_PANEL_OPTIONS is 100 too. The equal numbers belong to two different dialog templates,
// so either can change without the other.
#define IDC_CONVERT_OPTIONS           100
#define IDD_JPEG_OPTIONS              507
#define IDC_JPEG_QUALITY_SLIDER       133
#define IDC_JPEG_QUALITY_EDIT         135
#define IDC_JPEG_QUALITY_SPIN         136
#define IDC_JPEG_OPTIMIZE             137
#define IDC_JPEG_PROGRESSIVE          138
#define IDC_JPEG_SAMPLING             139
#define IDC_JPEG_SMOOTHING_EDIT       140
#define IDC_JPEG_SMOOTHING_SPIN       141
#define IDC_JPEG_SAVE_DEFAULT         142
#define IDC_JPEG_RESET                3
#define IDD_SAVE_PANEL                508
#define IDC_SAVE_PANEL_OPTIONS        100

// The file associations dialog: a check box per group of image types, the
// other types and the shell verbs.
#define IDD_ASSOCIATIONS              1016
// The type boxes are not consecutive: 294 to 302 are followed by the others box and its text at
// 303 and 304, and IFF, PSD and PIC come at 305, 308 and 309, around the two buttons. Code has to
// list them one by one. The dialog's test does so with plain numbers, which must change together
// with these.
#define IDC_ASSOC_BMP                 294
#define IDC_ASSOC_GIF                 295
#define IDC_ASSOC_JPEG                296
#define IDC_ASSOC_PCD                 297
#define IDC_ASSOC_PCX                 298
#define IDC_ASSOC_PNG                 299
#define IDC_ASSOC_TGA                 300
#define IDC_ASSOC_TIF                 301
#define IDC_ASSOC_WMF                 302
#define IDC_ASSOC_IFF                 305
#define IDC_ASSOC_PSD                 308
#define IDC_ASSOC_PIC                 309
#define IDC_ASSOC_OTHERS              303
#define IDC_ASSOC_OTHER_WORDS         304
#define IDC_ASSOC_CHECK_ALL           306
#define IDC_ASSOC_CLEAR_ALL           307
#define IDC_ASSOC_PRINT_VERB          340
#define IDC_ASSOC_VIEW_VERB           346
#define IDC_ASSOC_OPEN_VERB           347
#define IDC_ASSOC_BROWSE_VERB         349

// Clipboard and drag and drop: the browser's commands and the entries of
// the right-drag menu (each entry's text is the string of its id).
#define IDM_BROWSER_COPY              20103
// These clipboard commands fill places between the browser commands listed earlier: 20286 and
// 20287 lie between IDM_BROWSER_COPY_TO, 20285, and IDM_BROWSER_MOVE_TO, 20288. The viewer's own
// paste and cut are 20283 and 20342.
#define IDM_BROWSER_PASTE             20286
#define IDM_BROWSER_CUT               20287
#define IDM_BROWSER_COPY_PICTURE      20297
#define IDM_DROP_MOVE                 40000
// From 32768 up a number no longer fits a signed 16-bit variable: 40001 would turn into -25535.
// Keep these ids in a WORD, UINT or int. They also stay below 0xF000, where the system's own menu
// commands begin.
#define IDM_DROP_COPY                 40001
#define IDM_DROP_LINK                 40002
#define IDM_DROP_CANCEL               40003
#define IDM_DROP_SEND_TO              40004
#define IDM_DROP_VIEW                 40005
