"""Loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative gates) and the
few filters the sound tools share. Cues shorter than a block are measured as one block."""
import numpy as np


def _biquad(x, b, a):
    b = np.asarray(b, float) / a[0]
    a = np.asarray(a, float) / a[0]
    y = np.zeros_like(x)
    x1 = x2 = y1 = y2 = 0.0
    # Plain loop over samples: the files are short and the tools run rarely.
    for i, v in enumerate(x):
        out = b[0] * v + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def _shelf_and_highpass(rate):
    # The K-weighting pre-filter (high shelf, +4 dB above about 1.7 kHz) and RLB high-pass.
    import math
    f0, g, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (g / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    hp = ([1, -2, 1], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf, hp


def loudness(x, rate):
    """Integrated loudness in LUFS of a mono (n,) or multichannel (n, c) signal."""
    x = np.asarray(x, float)
    if x.ndim == 1:
        x = x[:, None]
    shelf, hp = _shelf_and_highpass(rate)
    k = np.stack([_biquad(_biquad(x[:, c], *shelf), *hp) for c in range(x.shape[1])], axis=1)
    block, step = int(0.4 * rate), int(0.1 * rate)
    if len(k) <= block:
        powers = np.array([np.mean(np.sum(k ** 2, axis=1))])
    else:
        powers = np.array([np.mean(np.sum(k[i:i + block] ** 2, axis=1)) for i in range(0, len(k) - block + 1, step)])
    lufs = -0.691 + 10 * np.log10(np.maximum(powers, 1e-20))
    gated = powers[lufs > -70]
    if len(gated) == 0:
        return -70.0
    relative = -0.691 + 10 * np.log10(np.mean(gated)) - 10
    gated = powers[(lufs > -70) & (lufs > relative)]
    return float(-0.691 + 10 * np.log10(np.mean(gated)))


def highpass(x, f0, rate, q=0.7071):
    import math
    w = 2 * math.pi * f0 / rate
    alpha = math.sin(w) / (2 * q)
    c = math.cos(w)
    return _biquad(np.asarray(x, float), [(1 + c) / 2, -(1 + c), (1 + c) / 2], [1 + alpha, -2 * c, 1 - alpha])


def biquad_bandpass(x, f0, q, rate):
    import math
    w = 2 * math.pi * f0 / rate
    alpha = math.sin(w) / (2 * q)
    c = math.cos(w)
    return _biquad(np.asarray(x, float), [alpha, 0, -alpha], [1 + alpha, -2 * c, 1 - alpha])
