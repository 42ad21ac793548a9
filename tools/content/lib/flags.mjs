// Flags: copies the public-domain SVGs at their native ratios, makes altered fake flags
// for look-alike groups, and checks that every picture renders.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import os from 'node:os';

const FLAGS = new URL('../node_modules/svg-country-flags/svg/', import.meta.url).pathname;

// Comments are dropped: they carry source notes, never anything drawn.
export const flagSource = iso => fs.readFileSync(path.join(FLAGS, iso.toLowerCase() + '.svg'), 'utf8').replace(/<!--[\s\S]*?-->\n?/g, '').replace(/<desc>[\s\S]*?<\/desc>\n?/g, '');

const NAMED = { white: '#ffffff', black: '#000000', red: '#ff0000', blue: '#0000ff', green: '#008000', yellow: '#ffff00', navy: '#000080', gold: '#ffd700' };
const COLOR_RE = /#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b|(?<=(?:fill|stroke|stop-color)(?:="|:\s*))(white|black|red|blue|green|yellow|navy|gold)\b/g;
const hex6 = c => {
  c = NAMED[c] || c.toLowerCase();
  return c.length === 4 ? '#' + [...c.slice(1)].map(x => x + x).join('') : c;
};

function rotateHue(hex, deg) {
  let [r, g, b] = [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16) / 255);
  const mx = Math.max(r, g, b), mn = Math.min(r, g, b), l = (mx + mn) / 2, d = mx - mn;
  if (d < 0.08) return hex; // greys stay
  const s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  let h = mx === r ? (g - b) / d + (g < b ? 6 : 0) : mx === g ? (b - r) / d + 2 : (r - g) / d + 4;
  h = ((h * 60 + deg) % 360) / 360;
  const q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
  const t = x => { x = (x + 1) % 1; return x < 1 / 6 ? p + (q - p) * 6 * x : x < 1 / 2 ? q : x < 2 / 3 ? p + (q - p) * (2 / 3 - x) * 6 : p; };
  return '#' + [h + 1 / 3, h, h - 1 / 3].map(x => Math.round(t(x) * 255).toString(16).padStart(2, '0')).join('');
}

const recolour = (svg, f) => svg.replace(COLOR_RE, m => f(hex6(m)));

// The two colours covering most of the picture, judged by how often they are named.
function mainColours(svg) {
  const n = {};
  for (const m of svg.match(COLOR_RE) || []) n[hex6(m)] = (n[hex6(m)] || 0) + 1;
  return Object.entries(n).sort((a, b) => b[1] - a[1]).map(e => e[0]);
}

function mirror(svg) {
  const vb = svg.match(/viewBox="([^"]*)"/)[1].trim().split(/[\s,]+/).map(Number);
  const open = svg.match(/<svg\b[^>]*>/)[0];
  const i = svg.indexOf(open) + open.length, j = svg.lastIndexOf('</svg>');
  return svg.slice(0, i) + `<g transform="translate(${2 * vb[0] + vb[2]} 0) scale(-1 1)">` + svg.slice(i, j) + '</g>' + svg.slice(j);
}

// Fake variants, tried in order; the first two that look different from the real flag are kept.
export const FAKE_KINDS = {
  swap: svg => { const [a, b] = mainColours(svg); return b ? recolour(svg, c => (c === a ? b : c === b ? a : c)) : svg; },
  hue: svg => recolour(svg, c => rotateHue(c, 150)),
  mirror,
  hue2: svg => recolour(svg, c => rotateHue(c, 240)),
};

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'mappora-flags-'));
export function renderPng(svgText, name, width = 300) {
  const s = path.join(tmp, name + '.svg'), p = path.join(tmp, name + '.png');
  fs.writeFileSync(s, svgText);
  execFileSync('rsvg-convert', ['-w', String(width), s, '-o', p]);
  return p;
}
// Share of pixels that differ visibly between two renders.
export function differs(pngA, pngB) {
  let out;
  try { out = execFileSync('compare', ['-metric', 'AE', '-fuzz', '12%', pngA, pngB, 'null:'], { stdio: ['ignore', 'pipe', 'pipe'] }); }
  catch (e) { out = e.stderr; }
  const ae = parseFloat(String(out));
  return ae;
}
