#include "cli/arguments.h"

namespace wavebench {

std::vector<Step> defaultSteps() {
    return {LoadStep{}, Command::Split, Command::YCbCr, Command::Transform, Command::Restore};
}

namespace {
std::optional<FieldRef> fieldByName(const std::string& name) {
    for (const FieldRef& ref : kSettingsFields) {
        if (fieldName(ref) == name) return ref;
    }
    return std::nullopt;
}
}  // namespace

Step parseStep(const std::string& argument) {
    if (argument == "load") return LoadStep{};
    if (const auto command = commandByName(argument)) return *command;
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
        if (const auto field = fieldByName(argument.substr(0, equals))) {
            return FieldStep{*field, argument.substr(equals + 1)};
        }
        throw UsageError("unknown settings field in \"" + argument +
                         "\" (fields: PogrCr, CountCr, PogrY, CountY, PogrCb, CountCb)");
    }
    throw UsageError("unknown step \"" + argument +
                     "\" (steps: load, split, ycbcr, transform, restore, clear, FIELD=TEXT)");
}

RunRequest parseArguments(const std::vector<std::string>& arguments) {
    RunRequest request;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.rfind("--", 0) != 0) {
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            request.help = true;
            return request;
        } else if (argument == "--out") {
            if (i + 1 == arguments.size()) throw UsageError("--out needs a folder");
            request.outDir = arguments[++i];
        } else if (argument.rfind("--out=", 0) == 0) {
            request.outDir = argument.substr(6);
        } else {
            throw UsageError("unknown option \"" + argument + "\"");
        }
    }
    if (positional.empty()) throw UsageError("no picture given");
    if (request.outDir.empty()) throw UsageError("no output folder given (--out DIR)");

    request.picture = positional.front();
    for (std::size_t i = 1; i < positional.size(); ++i) {
        request.steps.push_back(parseStep(positional[i]));
    }
    if (request.steps.empty()) request.steps = defaultSteps();
    return request;
}

std::string usageText() {
    return R"(Usage: wavebench-cli PICTURE [STEP ...] --out DIR
       wavebench-cli --help

Runs the wavebench pipeline on one picture without a window and writes every
intermediate result into DIR.

PICTURE  a picture file in any format the installed Qt image plugins read
         (JPEG, PNG, BMP, GIF, PPM, ...). Only its top-left 128 x 128 pixels
         are used, as in the window's source pane.

STEP     one of, run in the order given:
           load        show PICTURE in Picture1
           split       split Picture1 into PictureR, PictureG, PictureB
           ycbcr       convert R, G, B into PictureCr, PictureY, PictureCb
           transform   wavelet-transform Cr, Y, Cb into WaveCr, WaveY, WaveCb
                       and paint the coefficients into PictureWCr, PictureWY, PictureWCb
           restore     rebuild Cr, Y, Cb from the planes, then R, G, B and PictureF
           clear       empty every pane (the planes and settings stay)
           FIELD=TEXT  set a settings field's text exactly as typed; FIELD is one of
                       PogrCr, CountCr, PogrY, CountY, PogrCb, CountCb
                       (e.g. CountY=4, PogrCr=2,5, PogrY=)
         Without steps: load split ycbcr transform restore.
         Settings start at the window's defaults: PogrCr=10 CountCr=4 PogrY=5
         CountY=5 PogrCb=10 CountCb=4.

--out DIR  the folder to write into (created if missing). After the last step:
           NAME.png   each of the eleven panes as the window shows it (a negative
                      coefficient as blue of intensity min(-word, 255))
           NAME.npy   each pane's int32 colour words 0x00BBGGRR, shape (128, 128), [y][x]
           WaveCr.npy, WaveY.npy, WaveCb.npy
                      the coefficient planes, float32, shape (152, 152), [y][x]
           settings.txt  one FIELD=TEXT line per field, as the texts stand at the end

Report: after a transform, the share of detail coefficients the threshold set to
zero per channel; after a restore, the PSNR of PictureF against Picture1 per colour
and overall (dB, peak 255).

A bad argument or an unreadable picture is reported on stderr with exit status 1,
and nothing is written. A failure to write the results exits with status 2.
)";
}

}  // namespace wavebench
