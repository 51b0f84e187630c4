import fs from 'node:fs';
import { startPage } from './page_support.mjs';
function snap() { const m = new Map(); for (const e of fs.readdirSync('/proc')) { if (!/^\d+$/.test(e)) continue; try { const st = fs.readFileSync(`/proc/${e}/stat`,'utf8'); const f = st.slice(st.lastIndexOf(')')+2).split(' '); const cmd = fs.readFileSync(`/proc/${e}/cmdline`,'utf8'); if (!cmd.includes('dbgprof')) continue; const type = (/--type=([a-z-]+)/.exec(cmd)||[,'browser'])[1]; m.set(e, [type, Number(f[11])+Number(f[12])]); } catch {} } return m; }
const s = await startPage({ pageDir: '/tmp/g/plain', chromium: '/usr/bin/chromium', profile: '/tmp/g/dbgprof', width: 640, height: 480 });
for (const q of ['', '?t', '?p']) {
await s.page.goto(s.url + q);
await new Promise(r => setTimeout(r, 1000));
const a = snap(); await new Promise(r => setTimeout(r, 20000)); const b = snap();
let tot = 0; for (const [pid, [t, v]] of b) { const d = v - (a.get(pid)?.[1] ?? v); tot += d; if (d) console.log(q, pid, t, d); } console.log(q, 'total', tot);
}
await s.close();
