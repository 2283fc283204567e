// Runs a fuzz target over files and folders of saved inputs without libFuzzer, so the
// normal and sanitizer builds replay every seed as an ordinary test.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path argument(argv[i]);
        if (fs::is_directory(argument)) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argument)) {
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            }
        } else {
            inputs.push_back(argument);
        }
    }
    // A fixed order, so a failure names the same input on every machine.
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::cerr << "no inputs given\n";
        return 1;
    }
    for (const fs::path& input : inputs) {
        const std::vector<std::uint8_t> bytes = readBytes(input);
        std::cout << input.string() << " (" << bytes.size() << " bytes)" << std::endl;
        // An empty vector's data() may be null; libFuzzer never passes null.
        const std::uint8_t empty = 0;
        LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
    }
    std::cout << inputs.size() << " inputs passed" << std::endl;
    return 0;
}
