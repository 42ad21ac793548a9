// Master world map: one group per playable country, in the form the map splitter cuts
// (id starting with the two-letter code, a <title> line, land classes), from Natural Earth.
import fs from 'node:fs';
import * as topojson from 'topojson-client';
import { geoNaturalEarth1, geoPath, geoArea, geoCentroid } from 'd3-geo';

const NM = new URL('../node_modules/', import.meta.url).pathname;
const readJson = p => JSON.parse(fs.readFileSync(p, 'utf8'));

// The splitter writes every country file with this frame, so the master uses it too.
export const FRAME = { x: 82.992, y: 45.607, w: 2528.5721, h: 1428.3294, width: 2560, height: 1314 };

const STYLES = [
  '.landxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0.5; }',
  '.coastxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0.3; }',
  '.limitxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0; }',
];

// Natural Earth pieces that we draw as part of a UN member rather than on their own.
const MERGE = { 'Somaliland': 'SO', 'N. Cyprus': 'CY' };

export function buildWorldMap(countries, numericToAlpha2) {
  const t50 = readJson(NM + 'world-atlas/countries-50m.json');
  const t10 = readJson(NM + 'world-atlas/countries-10m.json');
  const f50 = topojson.feature(t50, t50.objects.countries).features;
  const f10 = topojson.feature(t10, t10.objects.countries).features;
  const wanted = new Map(countries.map(c => [c.iso, c]));

  const byIso = new Map(); // iso -> [features]
  const others = [];
  const place = (f, iso) => { if (!byIso.has(iso)) byIso.set(iso, []); byIso.get(iso).push(f); };
  for (const f of f50) {
    const name = f.properties && f.properties.name;
    let iso = MERGE[name] || (f.id && numericToAlpha2[f.id.padStart(3, '0')]);
    if (iso && wanted.has(iso)) place(f, iso); else others.push(f);
  }
  // Small countries missing from the 50m set come from 10m.
  for (const iso of wanted.keys()) {
    if (byIso.has(iso)) continue;
    const f = f10.find(g => g.id && numericToAlpha2[g.id.padStart(3, '0')] === iso);
    if (f) place(f, iso);
  }
  const missing = [...wanted.keys()].filter(i => !byIso.has(i));

  const land = { type: 'FeatureCollection', features: f50.filter(f => f.properties.name !== 'Antarctica') };
  const proj = geoNaturalEarth1().fitExtent([[FRAME.x + 10, FRAME.y + 10], [FRAME.x + FRAME.w - 10, FRAME.y + FRAME.h - 10]], land);
  const pathGen = geoPath(proj).digits(1);

  const lines = [];
  lines.push('<?xml version="1.0" encoding="UTF-8"?>');
  lines.push(`<svg xmlns="http://www.w3.org/2000/svg" version="1.1" id="svg2985" viewBox="${FRAME.x} ${FRAME.y} ${FRAME.w} ${FRAME.h}" width="${FRAME.width}" height="${FRAME.height}">`);
  lines.push('<style id="style_css_sheet" type="text / css">');
  for (const s of STYLES) lines.push(s);
  lines.push('</style>');
  // Land that is not a playable country: plain paths outside any country element.
  lines.push('<g>');
  for (const f of others) {
    const d = pathGen(f);
    if (d) lines.push(`<path class="limitxx" d="${d}"/>`);
  }
  lines.push('</g>');
  const circles = [];
  for (const c of countries) {
    const feats = byIso.get(c.iso);
    if (!feats) continue;
    lines.push(`<g id="${c.iso.toLowerCase()}">`);
    lines.push(`<title>${c.name.replace(/&/g, '&amp;')}</title>`);
    let w = 0, h = 0;
    for (const f of feats) {
      const d = pathGen(f);
      if (!d) continue;
      const [[x0, y0], [x1, y1]] = pathGen.bounds(f);
      w = Math.max(w, x1 - x0); h = Math.max(h, y1 - y0);
      lines.push(`<path class="landxx" d="${d}"/>`);
    }
    // Microstates would be invisible at this scale; a circle marks them.
    if (Math.max(w, h) < 8) {
      const [cx, cy] = proj(geoCentroid({ type: 'FeatureCollection', features: feats }));
      lines.push(`<circle class="coastxx" cx="${cx.toFixed(1)}" cy="${cy.toFixed(1)}" r="6"/>`);
      circles.push(c.iso);
    }
    lines.push('</g>');
  }
  lines.push('</svg>');
  return { svg: lines.join('\n') + '\n', missing, circles };
}
