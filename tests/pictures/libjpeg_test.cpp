// libjpeg is opened on first use, once, and a library that cannot serve says why.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "libjpeg/libjpeg.h"

namespace wavebench {
namespace {

bool mapped(const char* fileName) {
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

// Each test runs in a process of its own, so nothing before this one opened libjpeg.
TEST(LibJpeg, OpensOnFirstUseAndOnceForAllThreads) {
    ASSERT_FALSE(mapped("libjpeg.so.62")) << "libjpeg is linked, not opened on first use";
    std::vector<const LibJpeg*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &libJpeg(); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(mapped("libjpeg.so.62"));
    for (const LibJpeg* library : seen) EXPECT_EQ(library, seen[0]);

    // A compressor made and destroyed through the table: the header's layout is the
    // library's.
    const LibJpeg& jpeg = *seen[0];
    jpeg_error_mgr errors{};
    jpeg_compress_struct info{};
    info.err = jpeg.std_error(&errors);
    jpeg.create_compress(&info);
    EXPECT_EQ(info.global_state, 100);  // CSTATE_START in libjpeg's jpegint.h
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg.set_defaults(&info);
    EXPECT_EQ(info.jpeg_color_space, JCS_YCbCr);
    EXPECT_EQ(info.num_components, 3);
    jpeg.destroy_compress(&info);
    EXPECT_EQ(info.global_state, 0);
}

TEST(LibJpeg, RefusesALibraryItCannotUse) {
    const struct {
        const char* fileName;
        const char* words;
    } cases[] = {
        {"libwavebench-no-such-jpeg.so.62",
         "the JPEG library libwavebench-no-such-jpeg.so.62 cannot be loaded ("},
        // A library that opens, but is not libjpeg.
        {"libz.so.1",
         "libz.so.1 has no function jpeg_std_error, so it is not the libjpeg this program was "
         "built for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        try {
            openLibJpeg(c.fileName);
            ADD_FAILURE() << "opened";
        } catch (const LibJpegMissing& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace wavebench
