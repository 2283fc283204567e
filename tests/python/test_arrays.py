"""Arrays in and out: load_array treats an array as the decoder treats a picture; every array
handed out is the caller's own copy."""

import numpy as np
import pytest
import wavebench
from conftest import SAMPLES, same_bits

Image = pytest.importorskip("PIL.Image")

# Lossless samples, so numpy's pixels are the decoder's: larger and smaller than a pane,
# with and without transparency.
LOSSLESS = ["gradient.png", "logo-alpha.png", "small-48x40.ppm", "texture.bmp", "edges-text.png"]


def pixels(name, mode):
    with Image.open(SAMPLES / name) as picture:
        return np.asarray(picture.convert(mode))


def source_pane(load):
    wb = wavebench.Workbench()
    load(wb)
    return wb.panes["Picture1"]


@pytest.mark.parametrize("name", LOSSLESS)
def test_array_shown_as_decoded_file(name):
    from_file = source_pane(lambda wb: wb.load(SAMPLES / name))
    for mode in ["RGBA", "RGB"] if name == "logo-alpha.png" else ["RGB", "RGBA"]:
        array = pixels(name, mode)
        if mode == "RGB" and name == "logo-alpha.png":
            # Without its alpha the logo shows its raw colours, unlike the file.
            assert not same_bits(source_pane(lambda wb: wb.load_array(array)), from_file)
        else:
            assert same_bits(source_pane(lambda wb: wb.load_array(array)), from_file), mode


def test_alpha_over_background():
    # Transparent pixels show the pane's light grey (240), half transparent ones halfway.
    array = np.zeros((2, 3, 4), np.uint8)
    array[0, 0] = [255, 0, 0, 255]
    array[0, 1] = [255, 0, 0, 0]
    array[0, 2] = [0, 0, 0, 128]
    pane = source_pane(lambda wb: wb.load_array(array))
    grey = 240 * 0x010101
    half = ((240 * 127 + 127) // 255) * 0x010101  # (level a + 240 (255 - a) + 127) / 255
    assert pane[0, :4].tolist() == [0x0000FF, grey, half, grey]
    assert (pane[2:, :] == grey).all() and (pane[:, 3:] == grey).all()


def test_strided_and_huge_arrays():
    base = pixels("gradient.png", "RGB")  # 160 x 160
    expected = source_pane(lambda wb: wb.load_array(np.ascontiguousarray(base[:128, :128])))
    views = {
        "fortran_order": np.asfortranarray(base),
        "transposed_twice": base.transpose(1, 0, 2).copy().transpose(1, 0, 2),
        "read_only": np.frombuffer(base.tobytes(), np.uint8).reshape(base.shape),
    }
    for name, view in views.items():
        assert same_bits(source_pane(lambda wb: wb.load_array(view)), expected), name
    flipped = base[::-1, ::2]
    assert same_bits(source_pane(lambda wb: wb.load_array(flipped)),
                     source_pane(lambda wb: wb.load_array(flipped.copy())))
    # 10^9 x 10^9 pixels that take no memory: only the corner is read.
    huge = np.lib.stride_tricks.as_strided(np.array([10, 20, 30], np.uint8),
                                           shape=(10**9, 10**9, 3), strides=(0, 0, 1))
    assert (source_pane(lambda wb: wb.load_array(huge)) == 10 + 20 * 256 + 30 * 65536).all()


BAD_ARRAYS = {
    "float": (np.zeros((4, 4, 3)), TypeError, "uint8 array, not float64"),
    "int16": (np.zeros((4, 4, 3), np.int16), TypeError, "not int16"),
    "int8": (np.zeros((4, 4, 3), np.int8), TypeError, "not int8"),
    "bool": (np.zeros((4, 4, 3), bool), TypeError, "not bool"),
    "list": ([[[1, 2, 3]]], TypeError, "not int64"),
    "none": (None, TypeError, "uint8 array, not object"),
    "text": ("picture.png", TypeError, "not <U11"),
    "grey": (np.zeros((4, 4), np.uint8), ValueError, r"not shape \(4, 4\)"),
    "two_channels": (np.zeros((4, 4, 2), np.uint8), ValueError, r"not shape \(4, 4, 2\)"),
    "five_channels": (np.zeros((4, 4, 5), np.uint8), ValueError, r"\(4, 4, 5\)"),
    "four_dims": (np.zeros((1, 4, 4, 3), np.uint8), ValueError, r"\(1, 4, 4, 3\)"),
    "flat": (np.zeros(12, np.uint8), ValueError, r"\(12,\)"),
    "no_rows": (np.zeros((0, 5, 3), np.uint8), ValueError, "no pixels"),
    "no_columns": (np.zeros((5, 0, 4), np.uint8), ValueError, "no pixels"),
}


@pytest.mark.parametrize("name", BAD_ARRAYS)
def test_bad_array_refused(name):
    array, error, message = BAD_ARRAYS[name]
    wb = wavebench.Workbench()
    wb.load(SAMPLES / "colours.jpg")
    before = wb.panes["Picture1"]
    with pytest.raises(error, match=message):
        wb.load_array(array)
    with pytest.raises(error, match=message):
        wb.run("load", picture=array) if isinstance(array, np.ndarray) else wb.load_array(array)
    assert same_bits(wb.panes["Picture1"], before)


def test_arrays_are_copies():
    wb = wavebench.Workbench()
    wb.run(picture=SAMPLES / "colours.jpg")
    figures = wb.figures()
    for view in [wb.panes, wb.shown, wb.planes]:
        for name, array in view.items():
            kept = array.copy()
            assert array.flags.writeable and array.flags.c_contiguous
            array[...] = 0
            assert same_bits(view[name], kept), name
            assert view[name] is not view[name]
    assert wb.figures() == figures


def test_array_shapes():
    wb = wavebench.Workbench()
    assert {n: (a.dtype, a.shape) for n, a in wb.panes.items()} == {
        n: (np.dtype(np.int32), (128, 128)) for n in wb.panes}
    assert {n: (a.dtype, a.shape) for n, a in wb.shown.items()} == {
        n: (np.dtype(np.uint8), (128, 128, 3)) for n in wb.shown}
    assert {n: (a.dtype, a.shape) for n, a in wb.planes.items()} == {
        n: (np.dtype(np.float32), (152, 152)) for n in ["WaveCr", "WaveY", "WaveCb"]}
    # Indexed [y, x]: a picture one pixel wide and two high lands in column 0.
    wb.load_array(np.array([[[1, 2, 3]], [[4, 5, 6]]], np.uint8))
    assert wb.panes["Picture1"][:2, 0].tolist() == [0x030201, 0x060504]
    assert wb.shown["Picture1"][1, 0].tolist() == [4, 5, 6]


def test_shown_display_rule():
    # A negative coefficient shows blue of intensity min(-word, 255); a colour word its colour.
    wb = wavebench.Workbench()
    array = np.random.default_rng(13).integers(0, 256, (128, 128, 3), np.uint8)
    wb.run(["PogrY=0", "load", "split", "ycbcr", "transform"], picture=array)
    words = wb.panes["PictureWY"]
    shown = wb.shown["PictureWY"].astype(np.int64)
    negative = words < 0
    assert negative.any()
    assert (shown[negative, 2] == np.minimum(-words[negative].astype(np.int64), 255)).all()
    assert (shown[negative, :2] == 0).all()
    positive = ~negative
    assert (shown[positive, 0] == words[positive] & 0xFF).all()
    assert (shown[positive, 2] == (words[positive] >> 16) & 0xFF).all()
