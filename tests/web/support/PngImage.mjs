// The pixels of a PNG as 8-bit RGBA: what the desktop game and Chromium write (8 bits a channel,
// grey, RGB, palette, with or without alpha, not interlaced), read with node's own zlib.
import zlib from 'node:zlib';

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// Channels a pixel has for each colour type.
const kChannels = new Map([[0, 1], [2, 3], [3, 1], [4, 2], [6, 4]]);

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes each row's filter in place; returns the raw samples, row after row.
function unfilter(inflated, height, stride, bytesPerPixel) {
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = inflated[y * (stride + 1)];
    const row = inflated.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const at = y * stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= bytesPerPixel ? out[at + x - bytesPerPixel] : 0;
      const up = y > 0 ? out[at - stride + x] : 0;
      const upLeft = y > 0 && x >= bytesPerPixel ? out[at - stride + x - bytesPerPixel] : 0;
      let value = row[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) value += paeth(left, up, upLeft);
      else if (filter !== 0) throw new Error(`PNG row ${y} has an unknown filter ${filter}`);
      out[at + x] = value & 0xff;
    }
  }
  return out;
}

export class PngImage {
  constructor(width, height, rgba) {
    this.width = width;
    this.height = height;
    this.rgba = rgba;
  }

  static decode(bytes) {
    const buffer = Buffer.from(bytes);
    if (!buffer.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG');
    let header = null;
    let palette = null;
    let transparency = null;
    const data = [];
    for (let at = 8; at < buffer.length;) {
      const length = buffer.readUInt32BE(at);
      const type = buffer.toString('latin1', at + 4, at + 8);
      const body = buffer.subarray(at + 8, at + 8 + length);
      if (type === 'IHDR') {
        header = {width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9],
                  interlace: body[12]};
      } else if (type === 'PLTE') {
        palette = body;
      } else if (type === 'tRNS') {
        transparency = body;
      } else if (type === 'IDAT') {
        data.push(body);
      } else if (type === 'IEND') {
        break;
      }
      at += 12 + length;
    }
    if (!header) throw new Error('PNG without a header');
    const {width, height, depth, colour, interlace} = header;
    const channels = kChannels.get(colour);
    if (depth !== 8 || channels === undefined || interlace !== 0) {
      throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}: not read here`);
    }
    const samples = unfilter(zlib.inflateSync(Buffer.concat(data)), height, width * channels, channels);
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
      const s = samples.subarray(i * channels, (i + 1) * channels);
      let pixel;
      if (colour === 0) pixel = [s[0], s[0], s[0], 255];
      else if (colour === 2) pixel = [s[0], s[1], s[2], 255];
      else if (colour === 3) {
        const index = s[0];
        pixel = [palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2],
                 transparency && index < transparency.length ? transparency[index] : 255];
      } else if (colour === 4) pixel = [s[0], s[0], s[0], s[1]];
      else pixel = [s[0], s[1], s[2], s[3]];
      rgba.set(pixel, i * 4);
    }
    return new PngImage(width, height, rgba);
  }

  // How two pictures of one size differ: the pixels whose largest channel difference is above
  // `tolerance`, as a count and a share, the largest difference, and the box that holds them.
  compare(other, tolerance) {
    if (other.width !== this.width || other.height !== this.height) {
      throw new Error(`pictures of ${this.width}x${this.height} and ${other.width}x${other.height} do not compare`);
    }
    let differing = 0;
    let largest = 0;
    const box = {left: this.width, top: this.height, right: -1, bottom: -1};
    for (let i = 0; i < this.width * this.height; ++i) {
      let difference = 0;
      for (let c = i * 4; c < i * 4 + 3; ++c) {
        difference = Math.max(difference, Math.abs(this.rgba[c] - other.rgba[c]));
      }
      largest = Math.max(largest, difference);
      if (difference <= tolerance) continue;
      ++differing;
      const x = i % this.width;
      const y = Math.floor(i / this.width);
      box.left = Math.min(box.left, x);
      box.top = Math.min(box.top, y);
      box.right = Math.max(box.right, x);
      box.bottom = Math.max(box.bottom, y);
    }
    return {differing, share: differing / (this.width * this.height), largest, box: differing ? box : null};
  }
}
