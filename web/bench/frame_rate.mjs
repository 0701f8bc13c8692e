// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The web build's frame rate in Debian's Chromium, drawing with its software
// renderer (SwiftShader), on a phone-sized touch viewport: for each pixel ratio and
// quality level asked for, the page is loaded afresh, level 1 starts through a
// scenario (the GamePlay scene, the throttle held), and the frames the page shows
// over a few seconds of the run are counted. tools/web-bench builds the site, serves
// it and runs this pinned to two cores.
//
//   node web/bench/frame_rate.mjs [--ratios 2,3] [--quality -1,0,1,2 (-1: the game's own default)] [--seconds 8] [--size 390x844] [--level 1]
//   MAINLINE_WEB_URL   the served site (default http://127.0.0.1:8765/)
//   CHROMIUM           the browser (default: chromium on PATH)
//
// One line per case: fps, the median and 90th-percentile frame in ms and the median
// as a share of the 33.3 ms budget of 30 fps, the CPU the browser spent per frame
// over all its processes and threads, the canvas's pixels, page load to first
// frame, and the wasm memory; then the cases as JSON.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const url = process.env.MAINLINE_WEB_URL || 'http://127.0.0.1:8765/';
const browserPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const BudgetMs = 1000 / 30;

// --name value, or --name=value (for values that begin with "--").
function option(name, fallback) {
  const joined = process.argv.find(a => a.startsWith(`--${name}=`));
  if (joined) return joined.slice(name.length + 3);
  const i = process.argv.indexOf(`--${name}`);
  if (i < 0) return fallback;
  const value = process.argv[i + 1];
  if (value === undefined || value.startsWith('--')) throw new Error(`--${name} needs a value`);
  return value;
}
const numbers = text => text.split(',').map(Number).filter(n => Number.isFinite(n));
const ratios = numbers(option('ratios', '2,3'));
const qualities = numbers(option('quality', '2'));
const seconds = Number(option('seconds', '8'));
const level = Number(option('level', '1'));
// How the browser draws: as the browser tests run it, no GPU (WebGL in SwiftShader);
// --gl="FLAGS" for others.
const glFlags = option('gl', '--disable-gpu --enable-unsafe-swiftshader').split(' ').filter(f => f);
// The game's pixel-ratio caps in place of its own (?ratio=, ?world=), for trying them out.
const cap = option('cap', '');
const world = option('world', '');
const [width, height] = option('size', '390x844').split('x').map(Number);
if (!ratios.length || !qualities.length || !(seconds > 0) || !(width > 0) || !(height > 0))
  throw new Error('bad options: --ratios R,.. --quality Q,.. --seconds S --size WxH');

// CPU seconds (user + system) of this program's child processes and theirs: the
// browser, its GPU process (where SwiftShader draws) and its renderers.
const ticksPerSecond = 100;
function childCpuSeconds() {
  const parents = new Map();
  const cpu = new Map();
  const kinds = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
      const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').replace(/\0/g, ' '));
      kinds.set(Number(entry), type ? type[1] : 'browser');
    } catch { /* gone meanwhile */ }
  }
  const byKind = { total: 0 };
  for (const [pid, seconds] of cpu) {
    for (let p = parents.get(pid); p; p = parents.get(p)) {
      if (p === process.pid) {
        byKind.total += seconds;
        byKind[kinds.get(pid)] = (byKind[kinds.get(pid)] || 0) + seconds;
        break;
      }
    }
  }
  return byKind;
}

async function measure(ratio, quality) {
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    args: ['--headless', ...glFlags, '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext({
      viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    await page.goto(url + '?fresh' + (cap ? `&ratio=${cap}` : '') + (world ? `&world=${world}` : ''));
    await page.waitForFunction(() => window.mainline && window.mainline.firstFrameMs !== null, null, { timeout: 30000 });
    const firstFrameMs = await page.evaluate(() => window.mainline.firstFrameMs);
    const renderer = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl ? gl.getParameter(gl.RENDERER) : 'no WebGL 2';
    });
    // Level 1 through the game's own scene, at the quality asked for, throttle held.
    await page.evaluate(([q, l]) => window.mainline.script([
      { store: { LevelUnlocked: l } }, ...(q >= 0 ? [{ set: { quality: true }, value: q }] : []), { load: 'GamePlay' }]),
      [quality, level]);
    await page.waitForFunction(
      () => window.mainline.read({ field: 'gameStarted', object: { type: 'GameManager' } }) === true, null,
      { timeout: 30000, polling: 100 });
    await page.evaluate(() => window.mainline.script([{ axis: 'Horizontal', value: 1 }]));
    await page.waitForTimeout(1500);  // the first frames of the run build the track's meshes
    const cpuBefore = childCpuSeconds();
    const frames = await page.evaluate(ms => new Promise(resolve => {
      const times = [];
      const end = performance.now() + ms;
      const tick = now => {
        times.push(now);
        if (now < end) requestAnimationFrame(tick);
        else resolve(times);
      };
      requestAnimationFrame(tick);
    }), seconds * 1000);
    const cpuAfter = childCpuSeconds();
    const cpuMs = {};
    for (const kind of Object.keys(cpuAfter)) cpuMs[kind] = 1000 * (cpuAfter[kind] - (cpuBefore[kind] || 0)) / Math.max(frames.length - 1, 1);
    const state = await page.evaluate(() => ({
      scene: window.mainline.scene,
      quality: window.mainline.read({ quality: true }),
      stats: window.mainline.frameStats(),
    }));
    const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
    const spanMs = frames[frames.length - 1] - frames[0];
    const result = {
      ratio, quality: state.quality, canvas: [state.stats.width, state.stats.height], renderer,
      fps: gaps.length / (spanMs / 1000),
      medianMs: gaps[Math.floor(gaps.length / 2)],
      p90Ms: gaps[Math.floor(gaps.length * 0.9)],
      cpuMsPerFrame: cpuMs.total, cpuMs,
      drawCalls: state.stats.drawCalls, triangles: state.stats.triangles, firstFrameMs,
      wasmMb: state.stats.wasmMb, heapMb: state.stats.heapMb, scene: state.scene, errors,
    };
    await context.close();
    return result;
  } finally {
    await browser.close();
  }
}

const fixed = (n, d = 1) => (n === null || n === undefined ? '-' : n.toFixed(d));
const results = [];
console.log(`web frame rate: ${width}x${height} CSS px, ${seconds} s of level ${level} per case, ` +
  `${os.cpus().length} cores seen, affinity ${execFileSync('sh', ['-c', 'taskset -pc $$ | sed "s/.*: //"'], { encoding: 'utf8' }).trim()}`);
for (const ratio of ratios) {
  for (const quality of qualities) {
    const r = await measure(ratio, quality);
    results.push(r);
    console.log(`ratio ${ratio} quality ${r.quality} (${r.canvas.join('x')} px): ${fixed(r.fps)} fps, ` +
      `median ${fixed(r.medianMs)} ms (${fixed(r.medianMs / BudgetMs, 2)} of the 33.3 ms budget), ` +
      `p90 ${fixed(r.p90Ms)} ms, browser CPU ${fixed(r.cpuMsPerFrame)} ms a frame ` +
      `(${Object.entries(r.cpuMs).filter(([k]) => k !== 'total').map(([k, v]) => `${k} ${fixed(v)}`).join(', ')}); first frame ${fixed(r.firstFrameMs, 0)} ms ` +
      `after page load; ${r.drawCalls} draw calls, ${r.triangles} triangles; wasm memory ${fixed(r.wasmMb)} MB, ` +
      `game heap ${fixed(r.heapMb)} MB${r.scene !== 'GamePlay' ? `; SCENE ${r.scene}` : ''}${r.errors.length ? `; ERRORS ${r.errors.join(' | ')}` : ''}`);
  }
}
console.log(`renderer: ${results[0] && results[0].renderer}`);
console.log(JSON.stringify(results.map(({ renderer, errors, ...rest }) => rest)));
