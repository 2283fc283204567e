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
    "int16": (np.zeros((4, 4, 3), np.int16), TypeError, r"not int16; convert .*astype\(numpy.uint8\)"),
    "uint16": (np.zeros((4, 4, 3), np.uint16), TypeError, r"not uint16.*\(array / 257\)"),
    "int8": (np.zeros((4, 4, 3), np.int8), TypeError, "not int8"),
    "bool": (np.zeros((4, 4, 3), bool), TypeError, "not bool"),
    "complex": (np.zeros((4, 4, 3), complex), TypeError, "not complex128"),
    "list": ([[[1, 2, 3]]], TypeError, "not int64"),
    "none": (None, TypeError, "uint8 or float array, not object"),
    "text": ("picture.png", TypeError, "not <U11"),
    "five_channels": (np.zeros((4, 4, 5), np.uint8), ValueError, r"not shape \(4, 4, 5\)"),
    "four_dims": (np.zeros((1, 4, 4, 3), np.uint8), ValueError, r"\(1, 4, 4, 3\)"),
    "flat": (np.zeros(12, np.uint8), ValueError, r"\(12,\)"),
    "no_channels": (np.zeros((4, 4, 0), np.uint8), ValueError, r"\(4, 4, 0\)"),
    "no_rows": (np.zeros((0, 5, 3), np.uint8), ValueError, "no pixels"),
    "no_columns": (np.zeros((5, 0, 4), np.uint8), ValueError, "no pixels"),
    "grey_no_rows": (np.zeros((0, 5)), ValueError, "no pixels"),
    # Floats outside 0..1 name the value, where it is and the keyword for levels 0..255.
    "float_0_255": (np.full((4, 4, 3), 200.0), ValueError,
                    r"value 200.0 at \[0, 0, 0\] lies outside 0..1.*scale=255"),
    "float_negative": (np.full((2, 2), -0.25, np.float32), ValueError,
                       r"value -0.25 at \[0, 0\] lies outside 0..1; a float array holds"),
    "float_nan": (np.array([[[0.5, np.nan, 0.5]]]), ValueError, r"value nan at \[0, 0, 1\]"),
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


def test_float_and_grey_arrays():
    # Floats at scale 1 become round(v * 255), at scale 255 round(v), ties to even either
    # way; grey levels go to all three of R, G, B, and a grey array's alpha is its second.
    halves = np.array([0.5, 1.5, 2.5, 253.5, 254.5, 0, 255])
    cases = [
        ("scale_1", dict(), (halves / 255)[None, :, None].repeat(3, 2), [0, 2, 2, 254, 254, 0, 255]),
        ("scale_255", dict(scale=255), halves[None, :, None].repeat(3, 2).astype(np.float32),
         [0, 2, 2, 254, 254, 0, 255]),
        ("float16", dict(), np.array([[[0, 0.5, 1]]], np.float16), None),
    ]
    for name, keywords, array, levels in cases:
        wb = wavebench.Workbench()
        wb.load_array(array, **keywords)
        shown = wb.shown["Picture1"][0, :array.shape[1]]
        if levels is None:  # float16 0.5 is exactly 0.5: 127.5 rounds to 128
            levels = [0, 128, 255]
            assert shown[0].tolist() == levels, name
            continue
        assert shown[:, 0].tolist() == levels, name
    grey = np.array([[0, 128, 255]], np.uint8)
    for name, array in {"grey": grey, "grey_1": grey[..., None],
                        "grey_alpha": np.stack([grey, np.full_like(grey, 255)], axis=2),
                        "grey_float": grey / 255.0}.items():
        wb = wavebench.Workbench()
        wb.load_array(array)
        assert same_bits(wb.panes["Picture1"][0, :3],
                         np.array([0, 128 * 0x010101, 255 * 0x010101], np.int32)), name
    # A transparent grey pixel shows the background, as an RGBA one does.
    wb.load_array(np.array([[[9, 0]]], np.uint8))
    assert wb.panes["Picture1"][0, 0] == 240 * 0x010101
    # The same picture as floats and as levels, through the whole cycle, in run() too.
    levels = pixels("texture.bmp", "RGB")
    one = wavebench.Workbench()
    one.run(picture=levels)
    other = wavebench.Workbench()
    other.run(picture=levels.astype(np.float32) / np.float32(255))
    assert same_bits(one.panes["PictureF"], other.panes["PictureF"])


def test_bad_scale_refused():
    wb = wavebench.Workbench()
    for scale in [0, 2, "255", None, 1.5]:
        with pytest.raises(ValueError, match="scale must be 1 or 255"):
            wb.load_array(np.zeros((2, 2)), scale=scale)
