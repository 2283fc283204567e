/*
 * Splits an argument list into options and operands, and supplies the texts and the status that
 * answer a help or version request. splitCommandLine walks the arguments once against the caller's
 * option table and throws the first mistake only if neither help nor version was asked for. A
 * caller therefore looks at the returned mode before it relies on the options; answer prints what
 * that mode calls for. The two help texts join fixed prose with pieces built from the settings,
 * level and figure tables, so those pieces follow the tables. No state is kept between calls.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "frontend/figures/figures_table.h"
#include "frontend/steps/printable.h"
#include "frontend/steps/settings_texts.h"
#include "frontend/sweep/sweep_options.h"
#include "wavebench_version.h"

namespace wavebench {

namespace {

// Names match whole, dashes included, so an abbreviation such as --thresh is not found. The result
// points into the caller's table and is valid only as long as that table; null means the name is
// unknown.
const OptionEntry* findOption(std::span<const OptionEntry> table, std::string_view name) {
    for (const OptionEntry& option : table) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

}  // namespace

// Options come back in the order given and repeats are kept, so it is up to the caller whether a
// second --counts adds to the first or replaces it. Operands keep their order too, and it matters
// because the plain run's steps are among them.
CommandLine splitCommandLine(const std::vector<std::string>& arguments,
                             std::span<const OptionEntry> table) {
    CommandLine line;
    // The first mistake is kept, not thrown, until the whole line is read: a --help further
    // on still gets its answer.
    std::optional<std::string> mistake;
    // Later mistakes are dropped, so the user hears about the leftmost one, and reading goes on
    // after it.
    auto note = [&](std::string message) {
        if (!mistake) mistake = std::move(message);
    };
    bool optionsEnded = false;
    // The loop goes by index because an option may take the following argument as its value and
    // step over it.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded) {
            // This test comes before all the others, so after "--" even --help, --version or a
            // second "--" is an ordinary name.
            line.operands.push_back(argument);
        } else if (argument == "-h" || argument == "--help") {
            // Help overrides a version request seen earlier, and the test for --version below
            // gives way to help, so help wins in either order.
            line.mode = Mode::Help;
        } else if (argument == "--version") {
            // Changes the mode only from Run. With "--help --version" the mode is already Help and
            // stays so.
            if (line.mode == Mode::Run) line.mode = Mode::Version;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.rfind("--", 0) != 0) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test. What lacks the two dashes is an operand: "CountY=4", "-photo.png" and a
            // lone "-" all land here.
            line.operands.push_back(argument);
        } else {
            // For "--out=DIR" the sign is at 5 and the name is "--out". Without a sign, equals is
            // npos and substr takes the whole argument, so both spellings go through the same
            // lookup.
            const std::size_t equals = argument.find('=');
            const std::string_view name = std::string_view(argument).substr(0, equals);
            const OptionEntry* option = findOption(table, name);
            if (!option) {
                // The message quotes the whole argument, with any "=value" part, passed through
                // printable because it is raw user text. The following argument is not consumed,
                // as nothing tells whether the unknown option would have taken it; it is read on
                // its own next.
                note("unknown option \"" + printable(argument) + "\"");
            } else if (option->value.empty()) {
                // An empty value text in the table marks an option that is a plain switch. The
                // test looks for the sign itself, so "--diff=" is refused just as "--diff=1" is,
                // though nothing follows the sign.
                if (equals != std::string::npos) {
                    note(std::string(option->name) + " takes no value");
                } else {
                    // The empty string only fills the value's place; that the entry is there at
                    // all is what says the switch was given.
                    line.options.emplace_back(option->name, std::string());
                }
            } else {
                // Stays empty if the option is the last argument and has no "=", which the check
                // below then reports.
                std::string value;
                if (equals != std::string::npos) {
                    // Cuts at the first sign only, so a value may hold more of them:
                    // "--lab=quant=deadzone" gives the name "--lab" and the value
                    // "quant=deadzone".
                    value = argument.substr(equals + 1);
                } else if (i + 1 < arguments.size()) {
                    // The next argument is taken whatever it looks like: "--out --diff" makes
                    // "--diff" the folder's name, and a --help in that place is a value, not a
                    // request. Stepping i here keeps the value from being read again as an operand
                    // or an option.
                    value = arguments[++i];
                }
                // One check covers three cases: "--out=", "--out" followed by an empty argument,
                // and "--out" at the end of the line. An option that takes a value is therefore
                // never stored with an empty one.
                if (value.empty()) {
                    note(missingValue(*option));
                } else {
                    line.options.emplace_back(option->name, std::move(value));
                }
            }
        }
    }
    // With Help or Version the mistake is dropped and the line is returned as far as it was
    // understood. Its options may then be incomplete, so they should be used only when the mode is
    // Run.
    if (line.mode == Mode::Run && mistake) throw UsageError(*mistake);
    return line;
}

// Because splitCommandLine stores no empty value for an option that takes one, an empty folder
// name can stand for a missing --out. This checks only that a name was given, not that the folder
// exists or can be written.
void requireOutDir(const std::string& outDir) {
    if (outDir.empty()) throw UsageError("no output folder given (--out DIR)");
}

// Writes to standard error, so failures stay out of a report redirected from standard output. The
// message goes through printable here, since it can carry file names and other text from outside.
// The pointer to --help follows on a line of its own, and only when the caller asks for it.
void reportError(std::string_view message, Hint hint) {
    std::cerr << "wavebench-cli: " << printable(message, 1000) << '\n';
    if (hint == Hint::SeeHelp) std::cerr << "(see wavebench-cli --help)\n";
}

// Meant for Mode::Help and Mode::Version; any mode other than Version prints the help. The caller
// passes the help text in, so that a command can answer with its own, and the status is Done
// because a request for help is not a failure.
ExitStatus answer(Mode mode, const std::string& help) {
    std::cout << (mode == Mode::Version ? versionText() : help);
    return ExitStatus::Done;
}

namespace {

// Figure columns of sweep.csv as the figures table describes them, each meaning wrapped
// beside its name.
std::string figureColumnsHelp(std::span<const FigureColumn> columns) {
    // The meanings start after 30 characters, the same column as in the hand-written rows of the
    // sweep's help: "  count_cr, count_y, count_cb " is exactly 30 long. If one changes, the other
    // has to follow.
    constexpr std::size_t kIndent = 30;
    // The longest a line may grow, counted in bytes and without its line break. After the indent
    // this leaves 58 for the words.
    constexpr std::size_t kWidth = 88;
    std::string help;
    for (const FigureColumn& column : columns) {
        std::string line = "  " + std::string(column.name);
        // Pads the name to the indent but keeps at least one space after it. A 10-character name
        // makes 12 with its two leading spaces and is padded to 30; a 27-character one makes 29
        // and just fits.
        line.resize(std::max(line.size() + 1, kIndent), ' ');
        // Only a name of 28 characters or more gets here: with the leading spaces it is 30 long,
        // and the space after it makes 31. It then stands on a line of its own, and its meaning
        // starts on the next one, in the usual column.
        if (line.size() > kIndent) {
            help += line + "\n";
            line.assign(kIndent, ' ');
        }
        // The unit is joined to the meaning before wrapping, so it counts towards the width and
        // may move to the next line like any other word. The parentheses also mean the text is
        // never empty, so each column has at least one word to place.
        std::string words =
            std::string(column.meaning) + " (" + std::string(figureUnitName(column.unit)) + ")";
        std::size_t start = 0;
        while (start < words.size()) {
            std::size_t end = words.find(' ', start);
            // The last word has no space after it, so it runs to the end of the text.
            if (end == std::string::npos) end = words.size();
            const std::string word = words.substr(start, end - start);
            // The 1 is the space that would go before the word. On a line of 80, a word of 7 makes
            // 88 and stays, while one of 8 makes 89 and wraps. The first condition is true only if
            // the line already holds a word, so a word longer than the 58 available is placed
            // anyway and runs over the width, rather than leaving a blank line before it.
            if (line.size() > kIndent && line.size() + 1 + word.size() > kWidth) {
                help += line + "\n";
                line.assign(kIndent, ' ');
            }
            // A line exactly as long as the indent holds no word yet, so its first word gets no
            // extra space and the left edge stays straight.
            if (line.size() > kIndent) line += ' ';
            line += word;
            // Steps over the space. After the last word this is one past the end of the text,
            // which ends the loop.
            start = end + 1;
        }
        // The loop writes a line out only when a further word does not fit, so the last line is
        // still pending here. Every column thus ends with a line break, which the help text around
        // the table counts on.
        help += line + "\n";
    }
    return help;
}

}  // namespace

// Carries its own line break, because answer prints the text exactly as it gets it.
std::string versionText() {
    return "wavebench-cli " + std::string(kWavebenchVersion) + "\n";
}

// Raw literals are joined with values taken from the code: the field names, the default settings,
// the range of level counts and the largest count. Those follow a change in the tables by
// themselves; the rest, such as the list of steps, the file names and the exit statuses, is plain
// prose that has to be edited along with the behaviour it describes.
std::string usageText() {
    // Inside a raw literal each space and line break is printed as it stands, so re-indenting the
    // text changes the output, and a closing parenthesis directly followed by a double quote would
    // end the literal. The defaults are split after the third settings field to keep the lines
    // short, which needs at least three fields in the table. The example of a corrected count uses
    // the limit plus 2, so it stays out of range whatever the limit is: a limit of 7 would read
    // "CountY=9 is used as 7".
    return R"(Usage: wavebench-cli PICTURE [STEP ...] --out DIR [--diff] [--region X,Y|centre]
       wavebench-cli sweep PICTURE|FOLDER ... --out DIR [OPTION ...]
       wavebench-cli merge OUT SHARD_DIR ...
       wavebench-cli encode PICTURE [FIELD=TEXT ...] --out FILE
       wavebench-cli encode PICTURE --lab CONFIG --out FILE
       wavebench-cli decode FILE --out DIR
       wavebench-cli [sweep|encode|decode] -h|--help|--version

Runs the wavebench pipeline on one picture without a window and writes every
intermediate result into DIR.

PICTURE  a picture file in any format the installed Qt image plugins read
         (JPEG, PNG, BMP, GIF, PPM, ...). Only its top-left 128 x 128 pixels
         are used, as in the window's source pane (--region takes others).

STEP     one of, run in the order given:
           load        show PICTURE in Picture1
           split       split Picture1 into PictureR, PictureG, PictureB
           ycbcr       convert R, G, B into PictureCr, PictureY, PictureCb
           transform   wavelet-transform Cr, Y, Cb into WaveCr, WaveY, WaveCb
                       and paint the coefficients into PictureWCr, PictureWY, PictureWCb
           restore     rebuild Cr, Y, Cb from the planes, then R, G, B and PictureF
           clear       empty every pane (the planes and settings stay)
           FIELD=TEXT  set a settings field's text exactly as typed; FIELD is one of
                       )" +
           settingsFieldNames() + R"(
                       (e.g. CountY=4, PogrCr=2,5, PogrY=)
         Without steps: load split ycbcr transform restore; with FIELD=TEXT
         steps alone, those and then the same cycle.
         Settings start at the window's defaults: )" +
           defaultFieldSteps(std::span(kSettingsFields).first(3)) + "\n         " +
           defaultFieldSteps(std::span(kSettingsFields).subspan(3)) + R"(.

--out DIR  the folder to write into (created if missing). After the last step:
           NAME.png   each of the eleven panes as the window shows it (a negative
                      coefficient as blue of intensity min(-word, 255))
           NAME.npy   each pane's int32 colour words 0x00BBGGRR, shape (128, 128), [y][x]
           WaveCr.npy, WaveY.npy, WaveCb.npy
                      the coefficient planes, float32, shape (152, 152), [y][x]
           settings.txt  one FIELD=TEXT line per field, as the texts stand at the end

--diff     also write diff.png: |PictureF - Picture1| per colour, all three colours
           multiplied by one factor, 255 / (largest difference) rounded down and held
           within 1..64, so the largest error shows near full brightness and a single
           level of rounding noise is still visible. The report gives the factor.

--region X,Y|centre
           cut the 128 x 128 pixels at X,Y (the region's top-left, in pixels from the
           picture's top-left) or in the middle (centre) out of PICTURE before the
           steps, so the panes hold those instead of the top-left corner. A region
           past the right or bottom edge is moved inside until it fits; a picture
           smaller than 128 in a direction keeps its whole width or height there.

Report: after a transform, the share of detail coefficients the threshold set to
zero per channel, then the thresholds and level counts used (a count corrected into
)" + levelCountRange() +
           ", a text read as its leading number: CountY=" + std::to_string(kMostLevels + 2) +
           " is used as " + std::to_string(kMostLevels) +
           R"(, PogrCr=2,5 as 2);
after a restore, the PSNR of PictureF against Picture1 per colour and overall (dB,
peak 255), the same against Picture1 limited to 16..234 as the split limits it (so
what remains is the loss of the conversions' rounding and of the thresholds), the
SSIM per colour and their mean, and the level counts used. SSIM as Wang et al. 2004
define it: an 11 x 11 Gaussian window with sigma 1.5, K1 0.01, K2 0.03, on each of
R, G, B (0..255), averaged over the pixels whose window lies inside the pane.

Both commands read their arguments alike. An option starts with "--" and takes its
value as the next argument or after "=" (--out DIR, --out=DIR); an empty value counts
as none. -h or --help prints this text, --version the version, and nothing else is
done, whatever else the line holds. Every other argument is a PICTURE, FOLDER or STEP,
so a name may start with a single dash (write a picture named -h as ./-h); after "--"
every argument is a name, even one that starts with dashes.

Sweep: wavebench-cli sweep PICTURE|FOLDER ... --out DIR [OPTION ...]

Runs the whole cycle for every picture and every setting of a grid and writes
DIR/sweep.csv, DIR/sweep.png, DIR/sweep.json and DIR/sweep.journal;
wavebench-cli sweep --help describes its options, files and columns.

Merge: wavebench-cli merge OUT SHARD_DIR ...

Puts every shard of one sweep (the --out folders of sweep --shard 1/N ... N/N, each
finished) together into OUT: the sweep.csv and sweep.png of the unsharded sweep, byte for
byte, its sweep.json and its journal.

Encode: wavebench-cli encode PICTURE [FIELD=TEXT ...] --out FILE

Runs the whole cycle with the given settings (the plain run's report), then writes
FILE, the coefficient file: every coefficient of the three planes' region, averages
included, rounded to a whole number (ties to even, as entropy_* counts them), with
the thresholds and level counts used and the picture's size, coded by zstd. It
reports the file's size and bits per colour pixel beside the entropy estimate
(3 x entropy_overall), and the PSNR of the picture rebuilt from the file beside that
of the unrounded planes. The format: docs/coefficient-file.md.

With --lab CONFIG it writes instead the codec lab's file of the picture's top-left
128 x 128 pixels in that configuration: "key=value,..." of quant threshold|deadzone,
weights off|on, wavelet block|53|97, colour workbench|workbench420|full|full420, coder
context, levels 0..7, step (> 0), chroma, offset, rate <x>bpp|<n>B (the step found by
search), e.g. quant=deadzone,weights=on,wavelet=97,colour=full,rate=1bpp; the others
keep the workbench's own cycle. It reports the configuration the file holds (the step
found), its bytes, bits per colour pixel and the PSNR of the picture decoded from it.
The format: docs/lab-file.md.

Decode: wavebench-cli decode FILE --out DIR

A lab file (it starts with WBLB) is decoded with the configuration it holds, reported
with its size, bytes and bits per colour pixel, and written into DIR as PictureF.png,
PictureF.npy (int32 colour words 0x00BBGGRR, shape (height, width)) and lab.txt (the
configuration). A damaged lab file is refused with the reason (exit status 1).

Any other file is read as a coefficient file. Rebuilds the workbench from a coefficient file: the planes, the coefficient panes
and settings.txt (the settings' numbers), and a restore of the rounded planes into
PictureCr, PictureY, PictureCb, PictureR, PictureG, PictureB and PictureF; it writes
DIR as the plain run does. Picture1 stays empty: the file holds no source. A file that
is not a coefficient file, of another version, with sizes or counts out of range, cut
short, whose planes zstd cannot decode (it checks their checksum) or with bytes after
them is refused with the reason (exit status 1), and nothing is written.

Exit status, of every command (every failure is reported on stderr): 0 done, also
after --help and --version; 1 refused before any work, with nothing written: a bad
argument (an unknown option or value, a name that does not exist, a folder without
files, --out naming a file) or, in the plain run, an unreadable picture; 2 the results
could not be written; 3 the sweep is done, but some pictures could not be read: each is
named on stderr, left out of sweep.csv and sweep.png, and marked unread in
sweep.json; 4 the sweep was stopped by a signal, its finished part written. A failed
report on standard output counts as a failed write (2). A picture file named "sweep",
"merge", "encode" or "decode" is given to the plain command as ./sweep.
)";
}

// Built like usageText, with the default level counts, the default lab configuration and the
// figure columns taken from the code. The default thresholds, the codec names and their quality
// and ratio lists are written out by hand here, so a change to any of them has to be made in this
// text as well.
std::string sweepUsageText() {
    // The figure columns appear in two blocks: first those of every sweep, then those that
    // --codecs adds. The second block is the larger set with as many entries skipped as the first
    // has, so it relies on the larger set starting with the same columns in the same order; with
    // 10 plain columns and 16 in all, it would list the last 6. Both blocks end with a line break,
    // so the literal after each one starts on a new line and brings its own indent.
    return R"(Usage: wavebench-cli sweep PICTURE|FOLDER ... --out DIR [OPTION ...]
       wavebench-cli sweep -h|--help|--version

Runs the whole cycle (load split ycbcr transform restore), on a fresh workbench each
time, for every picture and every setting of a grid, and writes DIR/sweep.csv,
DIR/sweep.png and DIR/sweep.json. A FOLDER stands for its files, sorted by name, not
descending into subfolders and leaving out names that start with a dot; each is tried
as a picture.

--thresholds LIST     thresholds for all three channels together (one setting per
                      value, the same threshold in Cr, Y and Cb); LIST is whole numbers
                      separated by commas, e.g. 0,4,16. Default:
                      0,1,2,4,8,16,32,64,128.
--thresholds-cr LIST, --thresholds-y LIST, --thresholds-cb LIST
                      that channel's own list. The channels without one keep moving
                      together through --thresholds. The grid is the product: every
                      combination of the lists is run, e.g. --thresholds 10
                      --thresholds-y 0,8,32 gives 3 settings (Cr and Cb 10, Y 0, 8, 32);
                      --thresholds-y 0,8 --thresholds-cb 0,8 gives 9 x 2 x 2 = 36.
--counts CR,Y,CB      level counts )" +
           levelCountRange() +
           " of Cr, Y and Cb. Default: " + defaultTexts(SettingsField::LevelCount, ",") +
           R"(. Give it more
                      than once to run the whole threshold grid with each triple.
--jobs N              threads to use (default: one per core). Pictures and settings
                      are shared out among them; the results do not depend on N.
--plot rate|zeroed    what sweep.png sets the PSNR against: bits per pixel (rate,
                      the default) or the share of zeroed coefficients (zeroed).
--codecs LIST         the codecs to run, in this order, from wavebench, jpeg,
                      jpeg2000, webp and lab, e.g. wavebench,jpeg,jpeg2000,webp. Default:
                      ours alone, coding no file, sweep.csv as without the option.
                      With it, every row codes a real file of the picture's corner:
                      ours the coefficient file of encode for each setting of the
                      grid; JPEG (libjpeg-turbo) at qualities 5,10,20,30,50,70,85,95;
                      JPEG 2000 (OpenJPEG, a J2K codestream) at compression ratios
                      192,96,48,24,12,6,3 against 24 bits per pixel; WebP (libwebp,
                      lossy) at qualities 5,10,20,30,50,70,85,95; the codec lab's file
                      (encode --lab) in each --lab configuration at each --lab-points
                      point. Each is coded and decoded in memory, and its figures come
                      from the same table. Every codec codes the picture's own pixels
                      and is charged for them alone (docs/twin.md gives each codec's
                      exact settings).
--lab CONFIG          a configuration of the codec lab for --codecs lab, as encode --lab
                      takes it; give it more than once for more curves. Default:
                      )" +
           std::string(kDefaultLabConfig) + R"(.
--lab-points LIST     the points each configuration runs at: rate targets (0.5bpp,
                      2048B) or steps (a bare number), e.g. 0.5bpp,1bpp,2bpp. Default:
                      0.25,0.5,0.75,1,1.5,2,3 bpp. A configuration that names its own
                      rate or step runs once, as it is.
--reference CODEC     the codec of --codecs that sweep.json's BD-rate and BD-PSNR
                      measure the others against (lab: its first --lab
                      configuration). Default: jpeg2000 when it runs, else the first
                      of --codecs.
--region X,Y|centre   the part of each picture the cycles see, as the plain run's
                      --region takes it (default: the top-left corner); sweep.json
                      records it.
--files LIST          also the names in the file LIST, one a line (- for standard
                      input), after those on the command line.
--shard I/N           only share I of N of the pictures (1 <= I <= N), split by a hash
                      of each name, so a picture is in the same share whatever else the
                      list holds; `merge` puts the shards' folders together.
--resume              go on from DIR/sweep.journal, the record of an earlier run of the
                      same sweep stopped half-way; the end is what an uninterrupted run
                      writes. A picture changed since its rows were journaled is
                      measured again; a damaged journal is refused, naming its line.

sweep.csv  RFC 4180 (comma-separated, CR LF line ends, a field with a comma, quote or
           line break in double quotes), a header row, then one row per picture and
           setting: pictures in the order given (a folder's by name), settings in grid
           order (counts outermost, then --thresholds, then the Cr, Y, Cb lists, the last
           changing fastest). Columns:
  picture                     the file as given, or FOLDER/NAME
  threshold_cr, _y, _cb       the thresholds used
  count_cr, count_y, count_cb the level counts used
)" + figureColumnsHelp(figureColumns()) +
           R"(  With --codecs, after them (another codec's rows leave the thresholds and
  counts empty, and what only our coefficients have is nan):
)" + figureColumnsHelp(figureColumns(FigureSet::WithFiles).subspan(figureColumns().size())) +
           R"(  codec                       wavebench, jpeg, jpeg2000, webp or lab
  setting                     another codec's quality or ratio, the lab's configuration
                              with its point (what encode --lab takes); empty for ours
  Numbers are written with a full stop and as many digits as read back exactly.
sweep.png  PSNR overall against bits per pixel, 3 x entropy_overall (the entropy
           of all three channels' coefficients per colour pixel, 24 uncompressed), or
           with --plot zeroed against zeroed_overall (%); one curve per picture, its
           points joined from left to right, and for two pictures or more their mean
           (per setting, the mean of the pictures' x and of their PSNR in dB) in black;
           exact rebuilds (inf) sit on a dashed line above the finite range, with
           hollow markers, and count in the mean as 95.05 dB (one level off in one
           colour of one pixel of a full pane, more than any inexact rebuild), so it
           stays finite. With --codecs, per codec (and per lab configuration) a faint
           curve per picture and their mean, each point named by its setting:
           file_psnr_overall against file_bits_per_pixel (with --plot zeroed, ours
           alone).
sweep.json the record to cite and rerun a sweep: wavebench_version, command_line
           (every argument as given, the program's name first), working_folder, date
           (UTC, ISO 8601), pictures (each file, whether it was read and the SHA-256
           of its bytes), grid (thresholds, thresholds_cr, _y, _cb, null where not
           used, counts, with --codecs each codec and its settings (the lab's also
           its configurations and points), the number of settings), plot, figures
           (each figure column's name, unit and meaning); with --codecs a summary:
           each codec's (and each lab configuration's) curve per picture and in
           mean, and its Bjontegaard BD-rate (%) and BD-PSNR (dB) against
           --reference, per picture, of the mean curves and as the pictures' mean.
           Bytes of a name that are not UTF-8 are written as \uFFFD.

sweep.journal  the rows of each picture as it finished, for --resume and merge.

Every file is written whole or not at all: first to a hidden temporary file beside it,
then, once the run's files are all complete and flushed, renamed into place, so a failed
write leaves the earlier files as they were. One sweep at a time writes into a folder:
another one into it fails at once. SIGINT (Ctrl-C) or SIGTERM stops a sweep: the rows
finished so far (whole pictures, in the table's order up to the first unfinished one) are
written as sweep.csv, sweep.png and sweep.json, and stderr says how many pictures are
done; a second signal ends the program at once.

On a terminal, stderr shows a progress line (pictures and settings done, time elapsed,
an estimate of the time left); nothing of the kind when stderr is not a terminal.

Exit status: 0 done; 1 refused before any work (a bad option or value, a name that does
not exist, a folder without files, --out naming a file); 2 the files could not be
written; 3 done, but some pictures could not be read: each is named on stderr, left out
of sweep.csv and sweep.png, and marked unread in sweep.json; 4 stopped by a signal, its
finished part written. A failed report on standard output counts as a failed write (2).
wavebench-cli --help describes the other commands.
)";
}

}  // namespace wavebench
